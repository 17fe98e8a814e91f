/*
 * Finds the graphic's rectangle and works out its tint from a Button on the same object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::Look(float groupAlpha) const {
    Color look = Color::white();
    // A switched-off Button component leaves the tint white.
    if (const Button* button = GetComponent<Button>(); button && button->enabled()) look = button->CurrentTint();
    look.a *= groupAlpha;
    return look;
}
