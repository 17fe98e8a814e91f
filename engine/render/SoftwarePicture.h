#pragma once
#include <cstdint>
#include <memory>

// Engine-internal: a picture as the software canvas draws it, in memory of its own: 32-bit words
// 0xAARRGGBB with the colour premultiplied by alpha (the compositing maths' own form), or with
// every alpha byte 0xFF for an opaque picture, which the canvas copies without blending. Only
// the part inside its clear margins is kept (broken pieces and knives are mostly margin), with
// a clear pixel around it where there is room, so that filtering at its edge reads what the
// whole picture holds there.
class SoftwarePicture {
public:
    // The kept part: x0 <= x < x1, y0 <= y < y1 of the whole picture; clear outside.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Room for width x height words, not cleared: the caller writes every pixel (straight alpha)
    // and then calls Seal.
    SoftwarePicture(int width, int height);

    // Before Seal: the whole picture, rows pitchBytes() apart. After: the kept part, rows
    // pitchWords() apart.
    uint32_t* words() { return pixels.get(); }
    const uint32_t* words() const { return pixels.get(); }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    int pitchBytes() const { return pixelWidth * 4; }
    int pitchWords() const { return kept.x1 - kept.x0; }
    Box keptPart() const { return kept; }
    bool opaque() const { return isOpaque; }
    // Done writing: premultiplies the colours of a picture that has any translucent pixel and
    // lets go of its clear margins.
    void Seal(bool opaquePixels);

private:
    void KeepWhatShows();

    int pixelWidth;
    int pixelHeight;
    bool isOpaque = false;
    Box kept;
    std::unique_ptr<uint32_t[]> pixels;
};
