#pragma once
#include <cstdint>

// Engine-internal: a turned picture filtered (bilinear) and blended over 32-bit frame pixels in
// one pass, for the software canvas. pixman's general path fetches, filters and blends a turned
// picture in three passes over each row, three to four times the cost of this loop on the game's
// turned targets and knives (see bench_canvas). SSE2 only: Available() is false elsewhere, and
// the canvas leaves those draws to pixman.
class TurnedBlend {
public:
    // Premultiplied 0xAARRGGBB words (an opaque picture's alpha bytes all 0xFF).
    struct Source {
        const uint32_t* words;
        int width;
        int height;
        int pitchWords;
    };
    // Frame words and the pixels to draw: x0 <= x < x1, y0 <= y < y1.
    struct Target {
        uint32_t* words;
        int pitchWords;
        int x0, y0, x1, y1;
    };

    static bool Available();
    // frameToSource maps a frame point to a source point: u = m[0][0] x + m[0][1] y + m[0][2], v likewise
    // with m[1]. Texels outside the source are clear. The picture's alpha is scaled by `alpha`.
    static void Over(const Source& source, const double (&frameToSource)[2][3], const Target& target, uint8_t alpha);
};
