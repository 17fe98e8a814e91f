/*
 * Runs PngReader's Check and Decode over PNG files built in memory. Encode makes small 8-bit and
 * palette pictures with libpng's simplified writer, and EncodeLarge makes 16-bit and interlaced
 * ones with its row writer. The expected pixels come from the same tables or formula that filled
 * the file, so a test compares what went in with what came out. ChunkData and Chunk help to cut,
 * flip or splice those files at chunk borders. Refusals are judged by the reason text the reader
 * leaves in its last argument.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"

namespace {
constexpr int kWidth = 3, kHeight = 2;
using Rgba = std::array<uint8_t, 4>;

// Six pixels every PNG kind below can hold exactly: greys for the grey kinds, four colours
// for the palette.
struct Kind {
    const char* name;
    png_uint_32 format;
    std::vector<Rgba> pixels;
};

const std::vector<Rgba> kColours = {{{200, 10, 30, 255}}, {{0, 0, 0, 0}},      {{5, 250, 90, 128}},
                                    {{200, 10, 30, 255}}, {{5, 250, 90, 128}}, {{40, 60, 80, 255}}};
const std::vector<Rgba> kGreys = {{{0, 0, 0, 255}},       {{255, 255, 255, 0}}, {{17, 17, 17, 99}},
                                  {{128, 128, 128, 255}}, {{1, 1, 1, 1}},       {{254, 254, 254, 254}}};

// Formats without alpha get copies with alpha 255, since that is what a decoder has to return for
// a channel the file does not hold.
std::vector<Kind> Kinds() {
    auto opaque = [](std::vector<Rgba> pixels) {
        for (Rgba& p : pixels) p[3] = 255;
        return pixels;
    };
    return {{"rgba", PNG_FORMAT_RGBA, kColours},
            {"rgb", PNG_FORMAT_RGB, opaque(kColours)},
            {"grey_alpha", PNG_FORMAT_GA, kGreys},
            {"grey", PNG_FORMAT_GRAY, opaque(kGreys)},
            {"palette_with_transparency", PNG_FORMAT_RGBA_COLORMAP, kColours}};
}

// The kind's PNG file, written by libpng's own writer.
std::string Encode(const Kind& kind) {
    std::vector<uint8_t> stored;
    std::vector<Rgba> palette;
    // For a colour-mapped format this macro gives 1, the index alone, which is why the palette
    // branch below has to come before the test for one or two channels.
    const size_t channels = PNG_IMAGE_PIXEL_CHANNELS(kind.format);
    for (const Rgba& p : kind.pixels) {
        if (kind.format & PNG_FORMAT_FLAG_COLORMAP) {
            // Linear search keeps each colour once, in order of first use: kColours has six pixels
            // and four colours, so the stored indices are 0, 1, 2, 0, 2, 3.
            size_t index = 0;
            while (index < palette.size() && palette[index] != p) ++index;
            if (index == palette.size()) palette.push_back(p);
            stored.push_back(static_cast<uint8_t>(index));
        } else if (channels <= 2) {
            stored.push_back(p[0]);
            if (channels == 2) stored.push_back(p[3]);
        } else {
            stored.insert(stored.end(), p.begin(), p.begin() + static_cast<long>(channels));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = kind.format;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    png_alloc_size_t size = 0;
    // This first call writes no file data and only puts the needed byte count into size; the
    // second call fills the buffer. A row stride of 0 lets libpng work it out from the width, as
    // the rows in stored have no padding.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, stored.data(), 0, palette.data()));
    std::string file(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, stored.data(), 0, palette.data()));
    // The writer sets size to the bytes it really used, so the string is trimmed to leave nothing
    // after the end chunk.
    file.resize(size);
    return file;
}

// The byte after the data of the first chunk of this type.
size_t ChunkData(const std::string& file, const char* type) { return file.find(type) + 4; }

// A chunk of this type and data, its checksum right.
std::string Chunk(const char* type, const std::string& data) {
    // The order is length, type, data, checksum: Chunk("ABCD", "x") gives 4 + 4 + 1 + 4 = 13
    // bytes, with 1 as the length.
    std::string chunk;
    const auto appendBigEndian = [&chunk](uint32_t n) {
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>(n >> shift & 0xFF));
    };
    appendBigEndian(static_cast<uint32_t>(data.size()));
    chunk += type + data;
    // The checksum covers type and data but not the length, hence the skip of 4 bytes.
    appendBigEndian(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

// A picture in a layout the simplified writer above cannot make: 16 bits a channel, Adam7
// interlacing. Wide and tall enough for every interlace pass to hold pixels.
struct Layout {
    const char* name;
    int bitDepth;
    int colourType;
    int interlace;
};
constexpr int kLargeSide = 9;

Rgba PixelOf(int x, int y, int colourType) {
    const auto v = [](int n) { return static_cast<uint8_t>(n); };
    // The factors keep each channel within a byte for coordinates up to 8, so nothing wraps: pixel
    // (8, 8) is 224, 248, 192, 143.
    const Rgba colour{v(x * 28), v(y * 31), v(x * y * 3), v(255 - x * 9 - y * 5)};
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY: return {colour[0], colour[0], colour[0], 255};
        case PNG_COLOR_TYPE_RGB: return {colour[0], colour[1], colour[2], 255};
        default: return colour;
    }
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// libpng reports errors by longjmp: no C++ object with a destructor lives in this frame.
bool WriteRows(png_structp png, png_infop info, const Layout& layout, png_bytepp rows) {
    // setjmp returns 0 here at first and a non-zero value when a later libpng call fails and jumps
    // back, so it must come before the calls it covers.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, kLargeSide, kLargeSide, layout.bitDepth, layout.colourType, layout.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Does all the Adam7 passes itself when interlacing is on, so the caller gives full rows once.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Each stored sample is the 8-bit value in its high byte and noise in its low one, which
// reading at 8 bits drops.
std::string EncodeLarge(const Layout& layout) {
    const int channels = layout.colourType == PNG_COLOR_TYPE_GRAY ? 1 : layout.colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    const int bytes = layout.bitDepth / 8;
    // The outer vector has its full size from the start, and a row's address is taken only once
    // that row is filled; a later push_back could move the bytes and leave rows pointing at freed
    // memory.
    std::vector<std::vector<png_byte>> stored(kLargeSide);
    std::vector<png_bytep> rows;
    for (int y = 0; y < kLargeSide; ++y) {
        for (int x = 0; x < kLargeSide; ++x) {
            const Rgba pixel = PixelOf(x, y, layout.colourType);
            for (int c = 0; c < channels; ++c) {
                const uint8_t value = channels == 1 ? pixel[0] : pixel[static_cast<size_t>(c)];
                stored[static_cast<size_t>(y)].push_back(value);
                // PNG keeps 16-bit samples with the high byte first. At x = 1, y = 0 the red value
                // 28 is stored as 28, 7 and must come back as 28.
                if (bytes == 2) stored[static_cast<size_t>(y)].push_back(static_cast<png_byte>(x * 7 + y + c));
            }
        }
        rows.push_back(stored[static_cast<size_t>(y)].data());
    }
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, AppendToString, nullptr);
    // EXPECT instead of ASSERT: the structs below still have to be destroyed after a failure, and
    // ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(WriteRows(png, info, layout, rows.data()));
    png_destroy_write_struct(&png, &info);
    return file;
}

const Layout kLargeLayouts[] = {
    {"rgba_16_bit", 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE},
    {"rgb_16_bit_interlaced", 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7},
    {"grey_16_bit", 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE},
    {"rgba_interlaced", 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7},
};
}  // namespace

TEST(PngReader, EveryKindOfPngDecodesToTheSamePixelsInBothLayouts) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string file = Encode(kind);
        // Rows padded past the picture: the padding stays as it was.
        constexpr int pitch = kWidth * 4 + 8;
        // Each row is 12 bytes of pixels and 8 of padding, filled with 0xAB so that a write past
        // the last pixel shows.
        std::vector<uint8_t> rgba(pitch * kHeight, 0xAB);
        std::vector<uint8_t> argb(pitch * kHeight, 0xAB);
        std::string problem;
        ASSERT_TRUE(PngReader::Decode(file, kWidth, kHeight, PngReader::Layout::Rgba8, rgba.data(), pitch, problem))
            << problem;
        ASSERT_TRUE(PngReader::Decode(file, kWidth, kHeight, PngReader::Layout::Argb32, argb.data(), pitch, problem))
            << problem;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba& want = kind.pixels[static_cast<size_t>(y * kWidth + x)];
                const uint8_t* got = &rgba[static_cast<size_t>(y * pitch + x * 4)];
                // Colour is compared as stored even where alpha is 128, so a decoder that
                // multiplied colour by alpha would fail here.
                EXPECT_EQ((Rgba{got[0], got[1], got[2], got[3]}), want) << "RGBA at " << x << "," << y;
                uint32_t word = 0;
                // Argb32 is one 32-bit number in the machine's own byte order, so it is compared
                // as a number; memcpy avoids reading a byte buffer through a uint32_t pointer.
                std::memcpy(&word, &argb[static_cast<size_t>(y * pitch + x * 4)], 4);
                EXPECT_EQ(word, uint32_t{want[3]} << 24 | uint32_t{want[0]} << 16 | uint32_t{want[1]} << 8 | want[2])
                    << "ARGB at " << x << "," << y;
            }
            EXPECT_EQ(rgba[static_cast<size_t>(y * pitch + kWidth * 4)], 0xAB) << "padding of row " << y;
        }
    }
}

TEST(PngReader, DamagedDataOrAnotherSizeIsRefusedWithTheReason) {
    const std::string whole = Encode(Kinds().front());
    std::string flipped = whole;
    flipped[ChunkData(whole, "IDAT") + 3] ^= 0x40;
    const struct {
        const char* name;
        std::string file;
        int width, height;
    } cases[] = {
        {"a changed byte of the pixel data", flipped, kWidth, kHeight},
        {"cut inside the pixel data", whole.substr(0, ChunkData(whole, "IDAT") + 4), kWidth, kHeight},
        {"not a PNG", "not a picture at all", kWidth, kHeight},
        {"another size than expected", whole, kWidth + 1, kHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> target(static_cast<size_t>(c.width * c.height * 4));
        std::string problem;
        EXPECT_FALSE(PngReader::Decode(c.file, c.width, c.height, PngReader::Layout::Rgba8, target.data(), c.width * 4,
                                       problem));
        EXPECT_FALSE(problem.empty());
    }
}

TEST(PngReader, SixteenBitAndInterlacedPngsDecodeToTheirEightBitPixels) {
    for (const Layout& layout : kLargeLayouts) {
        SCOPED_TRACE(layout.name);
        const std::string file = EncodeLarge(layout);
        std::string problem;
        EXPECT_TRUE(PngReader::Check(file, problem)) << problem;
        std::vector<uint8_t> rgba(kLargeSide * kLargeSide * 4);
        ASSERT_TRUE(PngReader::Decode(file, kLargeSide, kLargeSide, PngReader::Layout::Rgba8, rgba.data(),
                                      kLargeSide * 4, problem))
            << problem;
        for (int y = 0; y < kLargeSide; ++y)
            for (int x = 0; x < kLargeSide; ++x) {
                const uint8_t* got = &rgba[static_cast<size_t>((y * kLargeSide + x) * 4)];
                EXPECT_EQ((Rgba{got[0], got[1], got[2], got[3]}), PixelOf(x, y, layout.colourType))
                    << "at " << x << "," << y;
            }
    }
}

// The check reads no pixel: what it passes, the decoder reads; what it refuses is damaged.
TEST(PngReader, TheCheckPassesEveryWholeFileAndRefusesDamageWithItsReason) {
    for (const Kind& kind : Kinds()) {
        std::string problem;
        EXPECT_TRUE(PngReader::Check(Encode(kind), problem)) << kind.name << ": " << problem;
    }
    const std::string whole = EncodeLarge(kLargeLayouts[1]);
    const size_t data = ChunkData(whole, "IDAT");
    std::string flipped = whole, headerFlipped = whole;
    flipped[data + 5] ^= 0x01;
    // Turns colour type 2, RGB, into 6, RGB with alpha. That is a valid header too, so nothing but
    // the checksum gives the change away.
    headerFlipped[ChunkData(whole, "IHDR") + 9] ^= 0x04;  // the colour type
    // data is the first byte after the IDAT type, so data - 8 is where that chunk's length field
    // begins, and whole chunks can be put in between.
    const std::string beforeData = whole.substr(0, data - 8), fromData = whole.substr(data - 8);
    // The end chunk has no data: 4 bytes of length, 4 of type and 4 of checksum.
    const std::string end = whole.substr(whole.size() - 12);
    // The reasons are compared word for word. Where the file is cut decides between them: 5 bytes
    // do not fill the 8-byte signature, whereas 20 bytes hold it, the header's length and type,
    // and 4 of its 13 data bytes.
    const struct {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"one bit of the pixel data", flipped, "the IDAT chunk fails its checksum"},
        {"one bit of the header", headerFlipped, "the IHDR chunk fails its checksum"},
        {"cut inside the signature", whole.substr(0, 5), "not a PNG"},
        {"cut inside the header", whole.substr(0, 20), "the file ends early"},
        {"cut inside the pixel data", whole.substr(0, data + 10), "the file ends early"},
        {"cut before its end chunk", whole.substr(0, whole.size() - 12), "the file ends early"},
        {"no pixel data", whole.substr(0, data - 8) + end, "no pixel data"},
        {"nothing but its end", whole.substr(0, 8) + end, "no header first"},
        {"a critical chunk libpng does not know", beforeData + Chunk("ABCD", "x") + fromData,
         "an unknown critical chunk ABCD"},
        {"pixel data split by another chunk", beforeData + Chunk("IDAT", "") + Chunk("tEXt", "a\0b") + fromData,
         "pixel data split by another chunk"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(PngReader::Check(c.file, problem)) << c.name;
        EXPECT_EQ(problem, c.reason) << c.name;
    }
    std::string problem;
    // The same text chunk that was refused between two IDAT chunks is accepted in front of them:
    // its place was the damage.
    EXPECT_TRUE(PngReader::Check(beforeData + Chunk("tEXt", "a\0b") + fromData, problem))
        << "an ancillary chunk is no damage: " << problem;
}

// Every cut of a file is refused by the decoder with its reason, never read past its end.
TEST(PngReader, EveryCutOfAFileIsRefusedAsEndingEarly) {
    const std::string whole = EncodeLarge(kLargeLayouts[0]);
    std::vector<uint8_t> target(kLargeSide * kLargeSide * 4);
    // Starts at 8 because a shorter cut would break the signature itself, which is another kind of
    // damage; the last cut drops just the final checksum byte.
    for (size_t length = 8; length < whole.size(); ++length) {
        // A cut file held in its own allocation, so a read past its end is one past the memory.
        const std::string cut = whole.substr(0, length);
        std::string problem;
        EXPECT_FALSE(PngReader::Decode(cut, kLargeSide, kLargeSide, PngReader::Layout::Rgba8, target.data(),
                                       kLargeSide * 4, problem))
            << "cut at " << length;
        EXPECT_EQ(problem, "the file ends early") << "cut at " << length;
    }
}
