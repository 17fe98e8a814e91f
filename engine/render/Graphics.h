#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawCall.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDraw.h"
#include "engine/render/UIVertex.h"

// Immediate drawing into the current frame. Valid during the Render step only (and only when
// a RenderModule exists: otherwise every call does nothing). Coordinates are frame pixels,
// origin top-left, y down. Textures blend by their alpha, tinted by `tint`.
class Graphics {
public:
    // Play-area size in pixels (e.g. 540x960 or 1080x1920); the 1080x1920 reference size when
    // no RenderModule runs, so layout and camera maths work in logic-only worlds.
    static Vector2 FrameSize();
    // False when nothing will look at this frame (headless, no capture asked): skip drawing.
    static bool FrameWillBeRead();
    // Draws part of a texture as `draw` places it. An opaque texture drawn straight at full
    // alpha is copied without blending (the same pixels, cheaper).
    static void DrawTexture(const Texture& t, const TextureDraw& draw);
    // A list of triangles (three vertices each); `t` null draws untextured colour.
    static void DrawTriangles(const Texture* t, const std::vector<UIVertex>& vertices);
    // A rectangle of plain colour, blended by its alpha (a rectangle fill: in the software
    // renderer a blended fill costs a quarter of a stretched translucent texture).
    static void FillRect(Rect destPx, Color color);
    // Limits drawing to destPx intersected with the enclosing clip; pops restore it.
    static void PushClip(Rect destPx);
    static void PopClip();
    // Appends every later call (drawn or not) to `calls` until Record(nullptr); the caller owns
    // the list and its textures must outlive it.
    static void Record(std::vector<DrawCall>* calls);
};
