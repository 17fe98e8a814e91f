/*
 * Stores a corner and a size and derives the far edges and the centre on request, so changing x or
 * y moves the whole rectangle. The size is not checked: a negative width puts xMax below xMin.
 */
#pragma once
#include "engine/math/Vector2.h"

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};
