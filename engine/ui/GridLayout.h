#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class RectTransform;

// Lays out its active children in rows of `columns` cells from its top left, and scrolls them
// vertically (drag or wheel, handled by the UIModule) when they are taller than its own
// rectangle, which also clips them. Give the grid object a graphic (a transparent Image will
// do) so that drags between the cells reach it.
class GridLayout : public Behaviour {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vector2 cellSize{200, 200};
    Vector2 spacing{0, 0};
    int columns = 3;
    Padding padding;

    // Places the children now (the UIModule does it before hit tests and before drawing).
    void Layout();
    // Height of all rows with padding and spacing, canvas units.
    float contentHeight() const;
    // How far the content can move up: 0 when it fits the view.
    float maxScroll() const;
    float scrollPosition() const { return scroll; }
    // Both clamp to 0..maxScroll(); positive moves the content up to reveal later rows.
    void SetScrollPosition(float position);
    void ScrollBy(float delta) { SetScrollPosition(scroll + delta); }

    RectTransform* rectTransform() const;

private:
    int ActiveChildCount() const;
    float scroll = 0;
};
