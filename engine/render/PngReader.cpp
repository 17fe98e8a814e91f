#include "engine/render/PngReader.h"

#include <SDL2/SDL_endian.h>
#include <png.h>

bool PngReader::Decode(const std::string& file, int width, int height, Layout layout, void* target, int pitch,
                       std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        problem = image.message;
        return false;
    }
    if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
        png_image_free(&image);
        problem = "size changed since it was opened";
        return false;
    }
    // A 32-bit word 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine.
    const png_uint_32 argb = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    image.format = layout == Layout::Argb32 ? argb : PNG_FORMAT_RGBA;
    // For 8-bit channels the stride counts bytes.
    if (!png_image_finish_read(&image, nullptr, target, pitch, nullptr)) {
        problem = image.message;
        return false;
    }
    return true;
}
