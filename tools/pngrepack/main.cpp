// pngrepack PICTURE.png ...
// Rewrites each PNG in place with the same pixels, every row unfiltered and the data at zlib's
// best compression. rsvg-convert filters rows adaptively (mostly Paeth), which the game pays for
// at every decode; unfiltered rows decode about twice as fast and, compressed harder, the files
// come out smaller too. Only the pixels and what they need (palette, transparency) are kept.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Writer() { png_destroy_write_struct(&png, &info); }
};

struct File {
    std::FILE* file = nullptr;
    ~File() {
        if (file) std::fclose(file);
    }
};

// libpng reports errors by longjmp; these two keep every C++ object out of its way.
bool ReadAll(Reader& in, std::FILE* file) {
    if (setjmp(png_jmpbuf(in.png))) return false;
    png_init_io(in.png, file);
    png_read_png(in.png, in.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

bool WriteAll(const Reader& in, Writer& out, std::FILE* file) {
    if (setjmp(png_jmpbuf(out.png))) return false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(in.png, in.info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    png_init_io(out.png, file);
    png_set_IHDR(out.png, out.info, width, height, depth, colourType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(in.png, in.info, &palette, &paletteSize)) png_set_PLTE(out.png, out.info, palette, paletteSize);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    if (png_get_tRNS(in.png, in.info, &alphas, &alphaCount, &transparent))
        png_set_tRNS(out.png, out.info, alphas, alphaCount, transparent);
    png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(out.png, 9);
    png_set_rows(out.png, out.info, png_get_rows(in.png, in.info));
    png_write_png(out.png, out.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

bool Repack(const std::string& path) {
    Reader in;
    in.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    in.info = in.png ? png_create_info_struct(in.png) : nullptr;
    File source{std::fopen(path.c_str(), "rb")};
    if (!in.info || !source.file || !ReadAll(in, source.file)) return false;

    const std::string temporary = path + ".repack";
    Writer out;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    out.info = out.png ? png_create_info_struct(out.png) : nullptr;
    File target{std::fopen(temporary.c_str(), "wb")};
    bool written = out.info && target.file && WriteAll(in, out, target.file);
    written = std::fclose(target.file) == 0 && written;
    target.file = nullptr;
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) std::filesystem::remove(temporary, error);
    return written && !error;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pngrepack PICTURE.png ...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        if (!Repack(argv[i])) {
            std::cerr << "pngrepack: " << argv[i] << ": cannot repack\n";
            return 1;
        }
    return 0;
}
