#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

class SoftwarePicture;

// A picture (RGBA, rows top to bottom). The renderer's own texture is made lazily, the first
// time the picture is drawn on the current renderer, and remade for a new renderer, so a
// Texture may outlive the RenderModule that drew it. The software renderer's canvas draws from
// a copy of its own form instead (SoftwarePicture), made the same way; a renderer texture is
// then made only for triangles. A texture loaded from a file checks the
// file at once but decodes it only when first needed, and lets go of its decoded pixels once
// the renderer holds them (decoding again if ever needed): start-up stays quick and memory
// holds each picture once. A picture found fully opaque when decoded is copied without blending.
// A picture not drawn for a while lets go of its renderer texture (RenderSettings), so memory
// follows what the screens show, not everything they ever showed.
// Not thread-safe.
class Texture {
public:
    // A PNG. Throws AssetError naming the file when it is missing or not a PNG; a file whose
    // image data turns out damaged when decoded draws nothing, logs one error naming it and is
    // never decoded again.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Reads the whole PNG and checks it without decoding (PngReader::Check), so that damage is
    // found before the picture is first drawn. Throws AssetError naming the file and what is
    // wrong when it is missing, unreadable or damaged.
    static void Check(const std::string& path);
    // Copies width * height * 4 bytes. Throws std::invalid_argument for a non-positive size.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba);
    // A picture made from others: `make` gives its width * height * 4 bytes (RGBA) when they are
    // first needed (drawn or read), and again if needed after the renderer took them, as a file
    // is decoded. A picture nobody draws or reads costs nothing. Throws std::invalid_argument
    // for a non-positive size.
    using PixelMaker = std::function<std::vector<uint8_t>()>;
    static std::shared_ptr<Texture> FromMaker(int width, int height, PixelMaker make);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    // The file it came from ("" for textures made from pixels).
    const std::string& path() const { return sourcePath; }
    // Pixel at (x, y) from the top-left; clear outside the picture.
    Color GetPixel(int x, int y) const;
    // Lets go of decoded pixels a file-backed or made texture keeps for GetPixel (decoded or
    // made again when needed); pixels given to FromRGBA stay.
    void ReleaseDecodedPixels() const;
    // Every pixel has full alpha: known once the renderer holds the picture (false before).
    bool opaque() const;
    // The colour of every pixel when all are the same (a plain square): known once the renderer
    // holds the picture (none before).
    std::optional<Color> uniformColor() const;
    // The last decode of the file failed (damaged past its header): it draws nothing.
    bool decodeFailed() const;
    // Makes what the current renderer draws of the picture now (decoding it), so that its first
    // draw costs nothing, and counts as drawn for the idle release. True when it had to be made
    // now; false when already held, with no renderer or for a damaged picture.
    bool Prepare() const;
    // Lets go of the renderer's form and the decoded pixels now; made again when next drawn or
    // prepared.
    void Release() const;

    // Engine-internal: the renderer's texture for the current renderer (an SDL_Texture*).
    void* NativeHandle() const;
    // Engine-internal: the picture as the software canvas draws it (made when first asked for),
    // or null when it cannot be had.
    const SoftwarePicture* SoftwarePictureHandle() const;
    // Engine-internal: every picture last drawn before the renderer's drawn frame `drawnBefore`
    // lets go of its renderer texture; it is filled again (from its pixels, file or maker) when
    // next drawn.
    static void ReleaseIdle(uint64_t drawnBefore);

private:
    struct Native;
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string path);
    // Decodes the file (or makes the pixels) if they are not in memory; false when it cannot.
    bool EnsurePixels() const;
    // The pixels can be had again after they were let go: from the file or the maker.
    bool Remakeable() const { return !sourcePath.empty() || static_cast<bool>(maker); }
    // Writes the picture as 32-bit ARGB words (rows `pitch` bytes apart) from memory, the maker or
    // straight from the file, and learns what drawing can make of it; false when it cannot.
    bool WriteArgb(void* target, int pitch) const;
    // Fills the renderer's texture; false when it cannot.
    bool Upload() const;
    // Lets go of the renderer's texture and the software picture (made again when next drawn).
    void DropNative() const;

    int pixelWidth;
    int pixelHeight;
    mutable std::vector<uint8_t> pixels;  // empty while not decoded (file-backed textures)
    std::string sourcePath;
    PixelMaker maker;
    std::unique_ptr<Native> native;
};
