/*
 * Turns finished straight-alpha pixels into the trimmed, premultiplied buffer that gets
 * composited. Seal multiplies in place, then KeepWhatShows finds the box of non-zero words and
 * swaps in a copy of it. Buffer and box change together, because the row pitch comes from the box.
 * Seal must run only once: a second pass would multiply again and walk the full size over a
 * trimmed buffer.
 */
#include "engine/render/SoftwarePicture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
// c * a / 255, rounded, exact for every pair of bytes.
uint32_t TimesAlpha(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}
}  // namespace

SoftwarePicture::SoftwarePicture(int width, int height)
    : pixelWidth(width),
      pixelHeight(height),
      kept{0, 0, width, height},
      pixels(new uint32_t[static_cast<size_t>(width) * height]) {}

void SoftwarePicture::Seal(bool opaquePixels) {
    isOpaque = opaquePixels;
    // Opaque pictures keep their full buffer and box.
    if (isOpaque) return;
    const size_t count = static_cast<size_t>(pixelWidth) * pixelHeight;
    uint32_t* p = pixels.get();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t argb = p[i], a = argb >> 24;
        p[i] = a << 24 | TimesAlpha(argb >> 16 & 0xFF, a) << 16 | TimesAlpha(argb >> 8 & 0xFF, a) << 8 |
               TimesAlpha(argb & 0xFF, a);
    }
    KeepWhatShows();
}

// Premultiplied, a clear pixel is all zero.
void SoftwarePicture::KeepWhatShows() {
    Box shows{pixelWidth, pixelHeight, 0, 0};
    for (int y = 0; y < pixelHeight; ++y) {
        const uint32_t* row = pixels.get() + static_cast<size_t>(y) * pixelWidth;
        int first = 0, last = pixelWidth;
        while (first < last && row[first] == 0) ++first;
        // A non-zero word at first also stops the backward scan below, which has no bound of its
        // own.
        if (first == last) continue;
        while (row[last - 1] == 0) --last;
        shows = {std::min(shows.x0, first), std::min(shows.y0, y), std::max(shows.x1, last), y + 1};
    }
    // With nothing visible, the box collapses to the corner and the margin keeps one clear pixel.
    if (shows.x0 >= shows.x1) shows = {0, 0, 0, 0};
    const Box margin{std::max(shows.x0 - 1, 0), std::max(shows.y0 - 1, 0), std::min(shows.x1 + 1, pixelWidth),
                     std::min(shows.y1 + 1, pixelHeight)};
    const size_t keptWords = static_cast<size_t>(margin.x1 - margin.x0) * (margin.y1 - margin.y0);
    // Not worth a copy for a few rows and columns.
    if (keptWords * 8 > static_cast<size_t>(pixelWidth) * pixelHeight * 7) return;
    std::unique_ptr<uint32_t[]> part(new uint32_t[std::max<size_t>(keptWords, 1)]);
    const int keptWidth = margin.x1 - margin.x0;
    for (int y = margin.y0; y < margin.y1; ++y)
        std::memcpy(part.get() + static_cast<size_t>(y - margin.y0) * keptWidth,
                    pixels.get() + static_cast<size_t>(y) * pixelWidth + margin.x0, keptWidth * sizeof(uint32_t));
    pixels = std::move(part);
    kept = margin;
}
