#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/TextureDraw.h"

class SoftwarePicture;
union pixman_image;

// Engine-internal: the software renderer's pictures and fills drawn straight into its frame
// (32-bit words 0x..RRGGBB) by pixman, whose SIMD compositing stretches, turns, mirrors and
// tints a picture in one pass, where SDL's software renderer goes through temporary surfaces.
// Rectangles round to pixels as SDL's software renderer rounds them, and pictures are filtered
// as its linear scaling filters them, so a frame looks the same whichever drew it. GPU
// renderers keep SDL's path.
class SoftwareCanvas {
public:
    // Pixels x0 <= x < x1, y0 <= y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    SoftwareCanvas() = default;
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Draws into these pixels (rows pitchBytes apart) until the next call; false when it cannot
    // (then SDL draws the frame alone).
    bool Target(uint32_t* pixels, int width, int height, int pitchBytes);
    Box Whole() const { return {0, 0, frameWidth, frameHeight}; }
    // A rectangle of colour, blended by its alpha, inside `clip`.
    void Fill(Rect destPx, Color color, Box clip);
    // Part of a picture as `draw` places it (see TextureDraw), inside `clip`.
    void Draw(const SoftwarePicture& picture, const TextureDraw& draw, Box clip);

private:
    pixman_image* frame = nullptr;
    uint32_t* framePixels = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int framePitch = 0;
};
