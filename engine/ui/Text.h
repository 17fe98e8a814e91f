#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/UiFont.h"

// A label: `text` (lines broken at "\n") in the UI font, `fontSize` canvas units tall, placed in
// the RectTransform by `alignment`. Rendered once per distinct look through the UIModule's
// TextCache; colour fades only tint the cached texture. Labels follow scale, not turns.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextEffect effect = TextEffect::None;
    Color effectColor = Color::black();
    float effectDistance = 3;  // canvas units: outline width or shadow offset
    // Draws a line longer than the rectangle smaller, so that it fits its width (a coin
    // balance of ten digits); shorter lines keep their size.
    bool shrinkToFit = false;

    // The face of every label from now on; until set, the fallback face of UiFont.
    static void SetFont(const UiFont& font);
    static const std::string& FontPath();

    // The style the label renders with at the current canvas scale.
    TextStyle Style() const;
    void Draw(float groupAlpha) override;
};
