#pragma once
#include "engine/math/Vector2.h"

// The HUD's knife counter: the icons of a stage's knives in a column left of the board, in one
// column while they fit at a readable size and in two side by side when a stage has many. The
// cells never shrink below `minCell` height, and `Fit` never lays out more rows than fit.
struct KnifeCounterLayout {
    static constexpr float columnHeight = 1180;  // canvas units
    static constexpr float gap = 8;
    static constexpr float padding = 10;
    static constexpr Vector2 largestCell{60, 150};
    static constexpr float minCellHeight = 100;

    int columns = 1;
    int rows = 1;
    Vector2 cell = largestCell;

    // The layout for a stage of `knives` (at least 1).
    static KnifeCounterLayout Fit(int knives);
    // Outer width and height of the laid-out icons, padding included.
    Vector2 Size() const;
};
