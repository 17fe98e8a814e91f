#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AssetError.h"
#include "engine/render/RenderModuleNative.h"

struct Texture::Native {
    SDL_Texture* texture = nullptr;
    bool decodeFailed = false;  // reported once
    uint64_t generation = 0;    // renderer the texture belongs to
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

std::string ReasonFileCannotBeRead(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "missing (no such file)";
    return std::string("cannot be read (") + std::strerror(errno) + ")";
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string path)
    : pixelWidth(width),
      pixelHeight(height),
      pixels(std::move(rgba)),
      sourcePath(std::move(path)),
      native(std::make_unique<Native>()) {}

Texture::~Texture() {
    // A texture of an earlier renderer went with that renderer.
    RenderModule* module = RenderModule::Current();
    if (native->texture && module && module->native().generation == native->generation)
        SDL_DestroyTexture(native->texture);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AssetError(path, ReasonFileCannotBeRead(path));
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.gcount() != sizeof header || std::memcmp(header, signature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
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
    if (native->decodeFailed || sourcePath.empty()) return false;
    SDL_Surface* loaded = IMG_Load(sourcePath.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w != pixelWidth || rgba->h != pixelHeight) {
        native->decodeFailed = true;
        Log::Error("asset " + sourcePath + ": damaged, not drawn (" + IMG_GetError() + ")");
        SDL_FreeSurface(rgba);
        return false;
    }
    pixels.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
    for (int y = 0; y < pixelHeight; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * pixelWidth * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(pixelWidth) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    std::vector<uint8_t> bytes(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(bytes), ""));
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight || !EnsurePixels()) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * pixelWidth + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void* Texture::NativeHandle() const {
    RenderModule* module = RenderModule::Current();
    if (!module) return nullptr;
    RenderModule::Native& renderer = module->native();
    if (native->texture && native->generation == renderer.generation) return native->texture;
    // A texture of an earlier renderer went with it; this renderer needs its own upload.
    native->texture = SDL_CreateTexture(renderer.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        pixelWidth, pixelHeight);
    native->generation = renderer.generation;
    if (!native->texture) return nullptr;
    SDL_SetTextureBlendMode(native->texture, SDL_BLENDMODE_BLEND);
    if (!EnsurePixels()) return nullptr;
    std::vector<uint32_t> argb = ToArgb(pixels);
    SDL_UpdateTexture(native->texture, nullptr, argb.data(), pixelWidth * 4);
    // The renderer holds the picture now; the file can give it again if ever needed.
    if (!sourcePath.empty()) std::vector<uint8_t>().swap(pixels);
    return native->texture;
}
