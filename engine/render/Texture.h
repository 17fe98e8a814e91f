#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

// Pixels loaded once and kept in memory (RGBA, rows top to bottom). The renderer's own texture
// is made lazily, the first time the picture is drawn on the current renderer, and remade for a
// new renderer, so a Texture may outlive the RenderModule that drew it. Not thread-safe.
class Texture {
public:
    // Decodes a PNG. Throws AssetError naming the file when it is missing or damaged.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Copies width * height * 4 bytes. Throws std::invalid_argument for a non-positive size.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    // The file it came from ("" for textures made from pixels).
    const std::string& path() const { return sourcePath; }
    // Pixel at (x, y) from the top-left; clear outside the picture.
    Color GetPixel(int x, int y) const;
    // Replaces every pixel (same size); the renderer's copy follows at the next draw.
    void SetPixels(const uint8_t* rgba);

    // Engine-internal: the renderer's texture for the current renderer (an SDL_Texture*).
    void* NativeHandle() const;

private:
    struct Native;
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string path);

    int pixelWidth;
    int pixelHeight;
    std::vector<uint8_t> pixels;
    std::string sourcePath;
    std::unique_ptr<Native> native;
};
