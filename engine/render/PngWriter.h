#pragma once
#include <string>

#include "engine/render/CapturedFrame.h"

// Writes 8-bit RGB PNGs quickly (compression level 1). The file appears whole or not at all,
// and only a regular file is replaced (AtomicFile): a device, FIFO, link or folder at the path
// is refused and left as it was.
class PngWriter {
public:
    // Throws std::runtime_error "cannot write <path>: <why>" when it cannot be written.
    static void Write(const std::string& path, const CapturedFrame& frame);
};
