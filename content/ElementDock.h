#pragma once
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Vector2.h"

class RectTransform;

// One interface element that belongs on several screens: it is moved, before every frame is
// drawn, into the first of its docks whose screen is shown, so each screen shows the very
// same element (the daily gift button on the home page and on the game-over screen). Where no
// dock is shown it stays where it is, hidden with its screen.
class ElementDock : public Behaviour {
public:
    struct Dock {
        Ref<RectTransform> screen;  // the parent the element takes there
        Vector2 anchor;
        Vector2 position;  // of the element's pivot from the anchor
    };

    Ref<RectTransform> element;
    std::vector<Dock> docks;

    void LateUpdate() override;

private:
    const Dock* ShownDock() const;
};
