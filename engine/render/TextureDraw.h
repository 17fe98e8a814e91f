#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

// How Graphics::DrawTexture places a texture: `sourcePx` of the texture into `destPx` (frame
// pixels, origin top-left, y down), turned clockwise about the pivot (destination pixels from
// destPx's top-left; -1,-1 = its centre), mirrored before turning, tinted.
struct TextureDraw {
    Rect sourcePx;
    Rect destPx;
    float angleDegreesClockwise = 0;
    Vector2 pivotInDestPx{-1, -1};
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::white();
};
