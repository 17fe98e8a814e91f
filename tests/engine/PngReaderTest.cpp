#include <gtest/gtest.h>
#include <png.h>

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
    const size_t channels = PNG_IMAGE_PIXEL_CHANNELS(kind.format);
    for (const Rgba& p : kind.pixels) {
        if (kind.format & PNG_FORMAT_FLAG_COLORMAP) {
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
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, stored.data(), 0, palette.data()));
    std::string file(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, stored.data(), 0, palette.data()));
    file.resize(size);
    return file;
}

// The byte after the data of the first chunk of this type.
size_t ChunkData(const std::string& file, const char* type) { return file.find(type) + 4; }
}  // namespace

TEST(PngReader, EveryKindOfPngDecodesToTheSamePixelsInBothLayouts) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string file = Encode(kind);
        // Rows padded past the picture: the padding stays as it was.
        constexpr int pitch = kWidth * 4 + 8;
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
                EXPECT_EQ((Rgba{got[0], got[1], got[2], got[3]}), want) << "RGBA at " << x << "," << y;
                uint32_t word = 0;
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
