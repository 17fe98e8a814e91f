#include "engine/render/PngReader.h"

#include <SDL2/SDL_endian.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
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

namespace {
constexpr char kEndsEarly[] = "the file ends early";

uint32_t BigEndian(const std::string& file, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool DepthFitsColourType(unsigned depth, unsigned colourType) {
    const auto oneOf = [depth](std::initializer_list<unsigned> depths) {
        return std::find(depths.begin(), depths.end(), depth) != depths.end();
    };
    switch (colourType) {
        case 0: return oneOf({1, 2, 4, 8, 16});  // grey
        case 3: return oneOf({1, 2, 4, 8});      // palette
        case 2:                                  // RGB
        case 4:                                  // grey and alpha
        case 6: return oneOf({8, 16});           // RGBA
        default: return false;
    }
}

// The header chunk's 13 bytes describe a picture libpng reads.
bool HeaderIsReadable(const std::string& file, size_t data) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(file[data + i]); };
    const uint32_t width = BigEndian(file, data), height = BigEndian(file, data + 4);
    return width > 0 && height > 0 && width <= PNG_UINT_31_MAX && height <= PNG_UINT_31_MAX &&
           DepthFitsColourType(byte(8), byte(9)) && byte(10) == 0 && byte(11) == 0 && byte(12) <= 1;
}

// What the chunks seen so far add up to.
struct ChunkWalk {
    bool header = false, palette = false, data = false, dataEnded = false;
    unsigned colourType = 0;

    // Empty when the chunk may come here, else what is wrong.
    std::string Take(const std::string& type, uint32_t length, const std::string& file, size_t dataAt) {
        const bool first = !header;
        if (type == "IHDR") {
            if (!first || length != 13 || !HeaderIsReadable(file, dataAt)) return "a bad header";
            header = true;
            colourType = static_cast<unsigned char>(file[dataAt + 9]);
        } else if (first) {
            return "no header first";
        } else if (type == "IDAT") {
            if (dataEnded) return "pixel data split by another chunk";
            data = true;
        } else {
            if (data) dataEnded = true;
            if (type == "PLTE") palette = true;
            // libpng refuses critical chunks it does not know (an upper-case first letter).
            else if (!(type[0] & 0x20) && type != "IEND") return "an unknown critical chunk " + type;
        }
        return "";
    }

    std::string AtEnd() const {
        if (!data) return "no pixel data";
        if (colourType == 3 && !palette) return "no palette";
        return "";
    }
};
}  // namespace

bool PngReader::Check(const std::string& file, std::string& problem) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        problem = "not a PNG";
        return false;
    }
    ChunkWalk walk;
    for (size_t at = 8;;) {
        const size_t left = file.size() - at;
        if (left < 12 || BigEndian(file, at) > left - 12) {
            problem = kEndsEarly;
            return false;
        }
        const uint32_t length = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        const auto* checked = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        if (crc32(0, checked, length + 4) != BigEndian(file, at + 8 + length)) {
            problem = "the " + type + " chunk fails its checksum";
            return false;
        }
        problem = walk.Take(type, length, file, at + 8);
        if (problem.empty() && type == "IEND") problem = walk.AtEnd();
        if (!problem.empty() || type == "IEND") return problem.empty();
        at += 12 + length;
    }
}
