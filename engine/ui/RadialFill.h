#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Graphics.h"

// Triangles of a rectangle filled radially: from its top centre, clockwise, `amount` (0..1) of
// a full turn. Angles are measured in the rectangle's own proportions, so each quarter of the
// amount covers a quarter of its area. `destPx` is in frame pixels (y down); `uv` is the part
// of the texture to spread over it (0..1, origin at the texture's top left).
struct RadialFill {
    static std::vector<UIVertex> Build(Rect destPx, Rect uv, float amount, Color color);
};
