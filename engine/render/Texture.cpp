#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/PngReader.h"
#include "engine/render/RenderModuleNative.h"
#include "engine/render/SoftwarePicture.h"

namespace {
// What drawing can make of a picture's pixels: fully opaque ones copy without blending, and a
// picture of one colour (a white square stretched over the screen) is drawn as a fill.
struct PixelFacts {
    bool opaque = false;
    bool uniform = false;
    uint32_t argb = 0;  // the one colour, when uniform
};
}  // namespace

struct Texture::Native {
    SDL_Texture* texture = nullptr;
    // The software renderer draws this instead (a renderer texture is made only for triangles).
    std::unique_ptr<SoftwarePicture> picture;
    bool decodeFailed = false;  // reported once
    PixelFacts facts;
    uint64_t generation = 0;  // renderer the texture belongs to
    uint64_t lastDrawn = 0;   // the renderer's drawn-frame count when last asked for it
};

namespace {
// Software blits are fastest from ARGB8888 onto the XRGB frame.
void ToArgb(const std::vector<uint8_t>& rgba, int width, int height, void* target, int pitch) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = &rgba[static_cast<size_t>(y) * width * 4];
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x, p += 4)
            row[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
}

PixelFacts Examine(const uint32_t* argb, int width, int height, int pitchPixels) {
    PixelFacts facts{true, true, argb[0]};
    for (int y = 0; y < height && (facts.opaque || facts.uniform); ++y) {
        const uint32_t* row = argb + static_cast<size_t>(y) * pitchPixels;
        for (int x = 0; x < width; ++x) {
            facts.opaque = facts.opaque && (row[x] >> 24) == 0xFF;
            facts.uniform = facts.uniform && row[x] == facts.argb;
        }
    }
    return facts;
}

// Decodes the file into `target` (rows `pitch` bytes apart), or logs the one error and marks
// the texture failed, so it is never decoded again.
bool DecodeFile(const std::string& path, int width, int height, PngReader::Layout layout, void* target, int pitch,
                bool& failed) {
    if (failed || path.empty()) return false;
    std::string problem;
    const std::optional<std::string> bytes = RegularFile::Read(path, problem);
    if (bytes && PngReader::Decode(*bytes, width, height, layout, target, pitch, problem)) return true;
    failed = true;
    Log::Error("asset " + path + ": " + (bytes ? "damaged, not drawn (" + problem + ")" : problem));
    return false;
}

// Every texture holding a renderer texture, so that the idle ones can let go of theirs. Never
// destroyed: textures kept in other statics may outlive any static destroyed before them.
std::unordered_set<const Texture*>& Held() {
    static auto* held = new std::unordered_set<const Texture*>;
    return *held;
}

std::string ReasonFileCannotBeRead(const std::string& path, const std::string& problem) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "missing (no such file)";
    return problem;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string path)
    : pixelWidth(width),
      pixelHeight(height),
      pixels(std::move(rgba)),
      sourcePath(std::move(path)),
      native(std::make_unique<Native>()) {}

Texture::~Texture() { DropNative(); }

void Texture::DropNative() const {
    native->picture.reset();
    Held().erase(this);
    if (!native->texture) return;
    // A texture of an earlier renderer went with that renderer.
    RenderModule* module = RenderModule::Current();
    if (module && module->native().generation == native->generation) SDL_DestroyTexture(native->texture);
    native->texture = nullptr;
}

void Texture::ReleaseIdle(uint64_t drawnBefore) {
    std::vector<const Texture*> idle;
    for (const Texture* texture : Held())
        if (texture->native->lastDrawn < drawnBefore) idle.push_back(texture);
    for (const Texture* texture : idle) texture->DropNative();
}

void Texture::Check(const std::string& path) {
    std::string problem;
    const std::optional<std::string> bytes = RegularFile::Read(path, problem);
    if (!bytes) throw AssetError(path, ReasonFileCannotBeRead(path, problem));
    if (!PngReader::Check(*bytes, problem)) throw AssetError(path, "damaged PNG (" + problem + ")");
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::string problem;
    const std::optional<std::string> start = RegularFile::ReadStart(path, 24, problem);
    if (!start) throw AssetError(path, ReasonFileCannotBeRead(path, problem));
    const auto* header = reinterpret_cast<const unsigned char*>(start->data());
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (start->size() != 24 || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        throw AssetError(path, "damaged or not a PNG");
    auto bigEndian = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
    };
    int w = bigEndian(16), h = bigEndian(20);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) throw AssetError(path, "damaged PNG (impossible size)");
    return std::shared_ptr<Texture>(new Texture(w, h, {}, path));
}

bool Texture::EnsurePixels() const {
    if (!pixels.empty()) return true;
    if (native->decodeFailed) return false;
    if (maker) {
        pixels = maker();
        pixels.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);  // never read past a short answer
        return true;
    }
    pixels.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
    if (DecodeFile(sourcePath, pixelWidth, pixelHeight, PngReader::Layout::Rgba8, pixels.data(), pixelWidth * 4,
                   native->decodeFailed))
        return true;
    std::vector<uint8_t>().swap(pixels);
    return false;
}

bool Texture::WriteArgb(void* target, int pitch) const {
    if (maker && !EnsurePixels()) return false;
    if (!pixels.empty()) {
        ToArgb(pixels, pixelWidth, pixelHeight, target, pitch);
        // The renderer holds the picture now; the file or the maker can give it again if needed.
        if (Remakeable()) std::vector<uint8_t>().swap(pixels);
    } else if (!DecodeFile(sourcePath, pixelWidth, pixelHeight, PngReader::Layout::Argb32, target, pitch,
                           native->decodeFailed)) {
        return false;
    }
    native->facts = Examine(static_cast<const uint32_t*>(target), pixelWidth, pixelHeight, pitch / 4);
    return true;
}

// Straight into the memory of a streaming texture (the software renderer's), else through one
// passing copy.
bool Texture::Upload() const {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native->texture, nullptr, &target, &pitch) == 0) {
        const bool written = WriteArgb(target, pitch);
        SDL_UnlockTexture(native->texture);
        return written;
    }
    // Written over at once: no need to clear megabytes first.
    std::unique_ptr<uint32_t[]> argb(new uint32_t[static_cast<size_t>(pixelWidth) * pixelHeight]);
    return WriteArgb(argb.get(), pixelWidth * 4) &&
           SDL_UpdateTexture(native->texture, nullptr, argb.get(), pixelWidth * 4) == 0;
}

const SoftwarePicture* Texture::SoftwarePictureHandle() const {
    RenderModule* module = RenderModule::Current();
    if (!module || native->decodeFailed) return nullptr;
    RenderModule::Native& renderer = module->native();
    native->lastDrawn = renderer.drawnFrames;
    // A restored renderer fills every picture again, as it does its textures.
    if (native->generation != renderer.generation) DropNative();
    if (native->picture) return native->picture.get();
    auto picture = std::make_unique<SoftwarePicture>(pixelWidth, pixelHeight);
    if (!WriteArgb(picture->words(), picture->pitchBytes())) return nullptr;
    picture->Seal(native->facts.opaque);
    native->picture = std::move(picture);
    native->generation = renderer.generation;
    Held().insert(this);
    return native->picture.get();
}

void Texture::ReleaseDecodedPixels() const {
    if (Remakeable()) std::vector<uint8_t>().swap(pixels);
}

bool Texture::Prepare() const {
    RenderModule* module = RenderModule::Current();
    if (!module || native->decodeFailed) return false;
    RenderModule::Native& renderer = module->native();
    // The software renderer draws sprites from its own picture; the others from their texture.
    const bool held = native->generation == renderer.generation &&
                      (renderer.software ? native->picture != nullptr : native->texture != nullptr);
    if (held) {
        native->lastDrawn = renderer.drawnFrames;
        return false;
    }
    if (renderer.software) SoftwarePictureHandle();
    else NativeHandle();
    return true;
}

void Texture::Release() const {
    DropNative();
    ReleaseDecodedPixels();
}

bool Texture::opaque() const { return native->facts.opaque; }

std::optional<Color> Texture::uniformColor() const {
    if (!native->facts.uniform) return std::nullopt;
    const uint32_t p = native->facts.argb;
    return Color::FromBytes(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24));
}

bool Texture::decodeFailed() const { return native->decodeFailed; }

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    std::vector<uint8_t> bytes(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(bytes), ""));
}

std::shared_ptr<Texture> Texture::FromMaker(int width, int height, PixelMaker make) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    std::shared_ptr<Texture> texture(new Texture(width, height, {}, ""));
    texture->maker = std::move(make);
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight || !EnsurePixels()) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * pixelWidth + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void* Texture::NativeHandle() const {
    RenderModule* module = RenderModule::Current();
    if (!module || native->decodeFailed) return nullptr;
    RenderModule::Native& renderer = module->native();
    native->lastDrawn = renderer.drawnFrames;
    if (native->texture && native->generation == renderer.generation) return native->texture;
    // A texture of an earlier renderer went with it; this renderer needs its own upload, and
    // hands out no texture that was never filled.
    // A GPU renderer (WebGL, OpenGL) keeps a streaming texture's pixels a second time in the
    // program's memory for as long as it lives; the software renderer's streaming texture is its
    // only copy, and a file converts straight into it.
    const int access = renderer.software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    native->texture = SDL_CreateTexture(renderer.renderer, SDL_PIXELFORMAT_ARGB8888, access, pixelWidth, pixelHeight);
    native->generation = renderer.generation;
    if (!native->texture) return nullptr;
    Held().insert(this);
    if (!Upload()) {
        DropNative();
        return nullptr;
    }
    SDL_SetTextureBlendMode(native->texture, SDL_BLENDMODE_BLEND);
    return native->texture;
}
