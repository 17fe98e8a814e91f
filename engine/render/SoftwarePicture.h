#pragma once
#include <cstdint>
#include <memory>

// Engine-internal: a picture as the software canvas draws it, in memory of its own: 32-bit words
// 0xAARRGGBB with the colour premultiplied by alpha (the compositing maths' own form), or with
// every alpha byte 0xFF for an opaque picture, which the canvas copies without blending.
class SoftwarePicture {
public:
    // Room for width x height words, not cleared: the caller writes every pixel (straight alpha)
    // and then calls Seal.
    SoftwarePicture(int width, int height);

    uint32_t* words() { return pixels.get(); }
    const uint32_t* words() const { return pixels.get(); }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    int pitchBytes() const { return pixelWidth * 4; }
    bool opaque() const { return isOpaque; }
    // Done writing: premultiplies the colours of a picture that has any translucent pixel.
    void Seal(bool opaquePixels);

private:
    int pixelWidth;
    int pixelHeight;
    bool isOpaque = false;
    std::unique_ptr<uint32_t[]> pixels;
};
