#pragma once
#include <string>

// Decodes a PNG held in memory straight into memory the caller owns, converting whatever the
// file holds (palette, grey, no alpha, 16 bits) on the way, so a picture needs no decoded copy
// of its own before it reaches the renderer.
class PngReader {
public:
    enum class Layout {
        Argb32,  // 32-bit words 0xAARRGGBB, the renderer's ARGB8888
        Rgba8,   // bytes R, G, B, A
    };
    // Writes `height` rows of `width` pixels, `pitch` bytes apart, into `target`. False, with
    // `problem` set, when the data is damaged or the picture is not width x height.
    static bool Decode(const std::string& file, int width, int height, Layout layout, void* target, int pitch,
                       std::string& problem);
};
