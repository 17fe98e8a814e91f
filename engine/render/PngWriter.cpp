#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/platform/AtomicFile.h"

namespace {
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* buffer = static_cast<std::string*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        buffer->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // No exception may cross libpng's C frames; its own error jumps back to EncodeRgb.
    if (!appended) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp: nothing with a destructor may live in this function.
bool EncodeRgb(std::string* encoded, int width, int height, png_bytep* rows, char* error, size_t errorSize) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        std::snprintf(error, errorSize, "out of memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        std::snprintf(error, errorSize, "encoding failed");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, encoded, AppendToBuffer, FlushNothing);
    // Fast screenshots: the lightest deflate level and one cheap row filter.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

void PngWriter::Write(const std::string& path, const CapturedFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3)
        throw std::runtime_error("cannot write " + path + ": no frame to write");
    std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&frame.rgb[static_cast<size_t>(y) * frame.width * 3]);

    // Encoded in memory first, so the file is written in one durable replacement.
    std::string encoded;
    char error[128] = "";
    if (!EncodeRgb(&encoded, frame.width, frame.height, rows.data(), error, sizeof error))
        throw std::runtime_error("cannot write " + path + ": " + error);
    std::string problem;
    if (!AtomicFile::Write(path, encoded, problem, AtomicFile::Readers::AsUmask))
        throw std::runtime_error("cannot write " + path + ": " + problem);
}
