#pragma once
#include <string>

#include "engine/render/CapturedFrame.h"

// Writes 8-bit RGB PNGs quickly (compression level 1). The file appears whole or not at all:
// it is written beside the target and renamed over it.
class PngWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const std::string& path, const CapturedFrame& frame);
};
