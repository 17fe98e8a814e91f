#include "engine/render/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {
// libpng reports errors by longjmp: nothing with a destructor may live in this function.
bool EncodeRgb(FILE* file, int width, int height, png_bytep* rows, char* error, size_t errorSize) {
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
    png_init_io(png, file);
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

    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    char error[128] = "";
    bool encoded = EncodeRgb(file, frame.width, frame.height, rows.data(), error, sizeof error);
    bool closed = std::fclose(file) == 0;
    std::error_code renameError;
    if (encoded && closed) std::filesystem::rename(temporary, path, renameError);
    if (!encoded || !closed || renameError) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        std::string reason = !encoded ? error : (!closed ? "write failed" : renameError.message());
        throw std::runtime_error("cannot write " + path + ": " + reason);
    }
}
