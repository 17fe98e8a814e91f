#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

class RectTransform;

// Something the UI draws in its RectTransform: labels, images. `raycastTarget` makes it catch
// the pointer (the topmost one under the pointer takes a press, so it also shields what lies
// below it). Drawn in hierarchy order by the UIModule; disabled graphics are neither drawn nor hit.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Draws the graphic into the frame; `groupAlpha` is the product of the CanvasGroups above it.
    virtual void Draw(float groupAlpha) = 0;

protected:
    // The colour to draw with: own colour times Look().
    Color DrawColor(float groupAlpha) const { return color * Look(groupAlpha); }
    // The tint of a Button on the same object (pressed, dimmed) with the group alpha.
    Color Look(float groupAlpha) const;
};
