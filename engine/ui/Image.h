#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

// A sprite (or, without one, a plain colour) stretched over the RectTransform. `Filled` draws
// only `fillAmount` of it, radially from the top, clockwise (a countdown ring).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    // Keeps the sprite's proportions, centred in the rectangle (Simple images).
    bool preserveAspect = false;

    float fillAmount() const { return fill; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void Draw(float groupAlpha) override;

private:
    void DrawSimple(Color tint);
    void DrawFilled(Color tint);
    float fill = 1;
};
