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
    // Whether the file is whole without decoding it: its chunks follow one another to IEND
    // within the file, each matches its checksum, the header holds a picture libpng can read
    // and the pixel data opens as a zlib stream. Damage anywhere in the stored bytes shows here
    // at a small part of a decode's cost. False, with `problem` set, when it is not.
    static bool Check(const std::string& file, std::string& problem);
};
