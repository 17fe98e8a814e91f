#include "engine/render/SoftwarePicture.h"

#include <cstddef>

namespace {
// c * a / 255, rounded, exact for every pair of bytes.
uint32_t TimesAlpha(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}
}  // namespace

SoftwarePicture::SoftwarePicture(int width, int height)
    : pixelWidth(width), pixelHeight(height), pixels(new uint32_t[static_cast<size_t>(width) * height]) {}

void SoftwarePicture::Seal(bool opaquePixels) {
    isOpaque = opaquePixels;
    if (isOpaque) return;
    const size_t count = static_cast<size_t>(pixelWidth) * pixelHeight;
    uint32_t* p = pixels.get();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t argb = p[i], a = argb >> 24;
        p[i] = a << 24 | TimesAlpha(argb >> 16 & 0xFF, a) << 16 | TimesAlpha(argb >> 8 & 0xFF, a) << 8 |
               TimesAlpha(argb & 0xFF, a);
    }
}
