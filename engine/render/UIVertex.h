#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

// One corner of a triangle drawn by Graphics::DrawTriangles.
struct UIVertex {
    Vector2 position;  // frame pixels, origin top-left, y down
    Color color;
    Vector2 uv;  // 0..1 of the texture, origin top-left
};
