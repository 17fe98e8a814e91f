#pragma once
#include <cstdint>
#include <vector>

// A drawn frame read back: 24-bit RGB, rows top to bottom, no padding.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return rgb.empty(); }
};
