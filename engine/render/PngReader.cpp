#include "engine/render/PngReader.h"

#include <SDL2/SDL_endian.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// What libpng's callbacks share: the bytes read so far and the first error's text.
struct Source {
    const std::string& file;
    size_t offset = 0;
    char error[200] = "";
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->file.size() - source->offset) png_error(png, "the file ends early");
    std::memcpy(out, source->file.data() + source->offset, count);
    source->offset += count;
}

void KeepError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit RGBA or ARGB words whatever the file holds.
void RequestLayout(png_structp png, png_infop info, PngReader::Layout layout) {
    png_set_expand(png);  // palette to RGB, grey under 8 bits to 8, a transparent colour to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // A 32-bit word 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine.
    if (layout == PngReader::Layout::Argb32) {
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) png_set_bgr(png);
        else png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
}

// libpng reports errors by longjmp: no C++ object lives in this frame.
bool ReadRows(png_structp png, png_infop info, PngReader::Layout layout, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The chunks' own checksums already guard the data; zlib's second one over every decoded
    // byte costs a twentieth of the start-up.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height))
        png_error(png, "size changed since it was opened");
    RequestLayout(png, info, layout);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected pixel layout");
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}
}  // namespace

bool PngReader::Decode(const std::string& file, int width, int height, Layout layout, void* target, int pitch,
                       std::string& problem) {
    Source source{file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, KeepError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = static_cast<png_bytep>(target) + y * pitch;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, ReadBytes);
        read = ReadRows(png, info, layout, width, height, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) problem = source.error[0] ? source.error : "out of memory";
    return read;
}
