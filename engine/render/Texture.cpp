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
    bool decodeFailed = false;  // reported once
    PixelFacts facts;
    uint64_t generation = 0;  // renderer the texture belongs to
    uint64_t lastDrawn = 0;   // the renderer's drawn-frame count when last asked for it
};

namespace {
// Software blits are fastest from ARGB8888 onto the XRGB frame.
std::vector<uint32_t> ToArgb(const std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> argb(rgba.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return argb;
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

// Decodes the file into the texture and examines what it wrote: straight into the memory of a
// streaming texture (the software renderer's), else through one passing copy.
bool DecodeInto(SDL_Texture* texture, const std::string& path, int width, int height, bool& failed, PixelFacts& facts) {
    void* target = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &target, &targetPitch) == 0) {
        bool decoded = DecodeFile(path, width, height, PngReader::Layout::Argb32, target, targetPitch, failed);
        if (decoded) facts = Examine(static_cast<const uint32_t*>(target), width, height, targetPitch / 4);
        SDL_UnlockTexture(texture);
        return decoded;
    }
    // Written over at once: no need to clear megabytes first.
    std::unique_ptr<uint32_t[]> argb(new uint32_t[static_cast<size_t>(width) * height]);
    const int pitch = width * 4;
    bool decoded = DecodeFile(path, width, height, PngReader::Layout::Argb32, argb.get(), pitch, failed);
    if (decoded) facts = Examine(argb.get(), width, height, width);
    return decoded && SDL_UpdateTexture(texture, nullptr, argb.get(), pitch) == 0;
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
    if (!native->texture) return;
    // A texture of an earlier renderer went with that renderer.
    RenderModule* module = RenderModule::Current();
    if (module && module->native().generation == native->generation) SDL_DestroyTexture(native->texture);
    native->texture = nullptr;
    Held().erase(this);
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

bool Texture::Upload() const {
    if (maker && !EnsurePixels()) return false;
    if (!pixels.empty()) {
        std::vector<uint32_t> argb = ToArgb(pixels);
        native->facts = Examine(argb.data(), pixelWidth, pixelHeight, pixelWidth);
        // The renderer holds the picture now; the file or the maker can give it again if needed.
        if (Remakeable()) std::vector<uint8_t>().swap(pixels);
        return SDL_UpdateTexture(native->texture, nullptr, argb.data(), pixelWidth * 4) == 0;
    }
    return DecodeInto(native->texture, sourcePath, pixelWidth, pixelHeight, native->decodeFailed, native->facts);
}

void Texture::ReleaseDecodedPixels() const {
    if (Remakeable()) std::vector<uint8_t>().swap(pixels);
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
