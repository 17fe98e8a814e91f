// The one-pass turn and blend samples between texel centres and blends premultiplied colour
// over the frame: checked where the answer is known exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/TurnedBlend.h"

namespace {
constexpr uint32_t kUnder = 0xFF204060;  // the frame before drawing

// Premultiplied: half-covered red, opaque blue, clear, opaque white.
const std::vector<uint32_t> kTexels = {0x80800000, 0xFF0000FF, 0x00000000, 0xFFFFFFFF};

int Channel(uint32_t word, int shift) { return static_cast<int>(word >> shift & 0xFF); }

// `over` blended on kUnder by its premultiplied alpha.
uint32_t Over(uint32_t premultiplied) {
    const int a = Channel(premultiplied, 24);
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const int value = Channel(premultiplied, shift) + (Channel(kUnder, shift) * (255 - a) + 127) / 255;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

::testing::AssertionResult Near(uint32_t expected, uint32_t actual) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(expected, shift) - Channel(actual, shift)) > 1)
            return ::testing::AssertionFailure() << std::hex << "expected 0x" << expected << ", drawn 0x" << actual;
    return ::testing::AssertionSuccess();
}

// A row of 6 frame pixels drawn from the 4 x 1 row of texels through `m`.
std::vector<uint32_t> DrawRow(const double (&m)[2][3], uint8_t alpha = 255) {
    std::vector<uint32_t> frame(6, kUnder);
    TurnedBlend::Over({kTexels.data(), 4, 1, 4}, m, {frame.data(), 6, 0, 0, 6, 1}, alpha);
    return frame;
}
}  // namespace

TEST(TurnedBlend, PixelCentresOnTexelCentresBlendEachTexelAsItIs) {
    if (!TurnedBlend::Available()) GTEST_SKIP() << "no SSE2: the canvas leaves turned pictures to pixman";
    const std::vector<uint32_t> frame = DrawRow({{1, 0, 0}, {0, 1, 0}});
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(Over(kTexels[x]), frame[x])) << "pixel " << x;
    EXPECT_EQ(frame[5], kUnder) << "beyond the picture and its filter's reach";
}

TEST(TurnedBlend, HalfwayBetweenTexelsTakesTheirMeanAndTheEdgeFadesOut) {
    if (!TurnedBlend::Available()) GTEST_SKIP() << "no SSE2: the canvas leaves turned pictures to pixman";
    const std::vector<uint32_t> frame = DrawRow({{1, 0, 0.5}, {0, 1, 0}});
    auto mean = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (int shift : {24, 16, 8, 0})
            out |= static_cast<uint32_t>((Channel(a, shift) + Channel(b, shift) + 1) / 2) << shift;
        return out;
    };
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(Near(Over(mean(kTexels[x], kTexels[x + 1])), frame[x])) << "pixel " << x;
    EXPECT_TRUE(Near(Over(mean(kTexels[3], 0)), frame[3])) << "the last texel beside clear";
}

TEST(TurnedBlend, AFadeScalesThePremultipliedColour) {
    if (!TurnedBlend::Available()) GTEST_SKIP() << "no SSE2: the canvas leaves turned pictures to pixman";
    const std::vector<uint32_t> frame = DrawRow({{1, 0, 0}, {0, 1, 0}}, 128);
    EXPECT_TRUE(Near(Over(0x80000080), frame[1])) << "opaque blue at half";
    EXPECT_TRUE(Near(Over(0x80808080), frame[3])) << "opaque white at half";
}
