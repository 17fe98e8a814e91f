// A software picture keeps what shows of it and a clear pixel around that where there is room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SoftwarePicture.h"

namespace {
struct Shown {
    int x0, y0, x1, y1;  // the opaque block written into a 40 x 30 picture; empty: all clear
};

SoftwarePicture Sealed(Shown block) {
    SoftwarePicture picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= block.x0 && x < block.x1 && y >= block.y0 && y < block.y1;
            picture.words()[y * 40 + x] = inside ? 0x80FF8040u : 0x00FFFFFFu;  // clear, with colour
        }
    picture.Seal(false);
    return picture;
}
}  // namespace

TEST(SoftwarePicture, KeepsWhatShowsWithAClearPixelAroundIt) {
    struct Case {
        const char* name;
        Shown block;
        SoftwarePicture::Box kept;
    };
    const Case cases[] = {
        {"a block in the middle", {10, 5, 20, 12}, {9, 4, 21, 13}},
        {"a block at the corner", {0, 0, 6, 4}, {0, 0, 7, 5}},
        {"nearly all of it: not worth a copy", {1, 1, 39, 29}, {0, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        const SoftwarePicture picture = Sealed(c.block);
        const SoftwarePicture::Box kept = picture.keptPart();
        EXPECT_EQ(kept.x0, c.kept.x0) << c.name;
        EXPECT_EQ(kept.y0, c.kept.y0) << c.name;
        EXPECT_EQ(kept.x1, c.kept.x1) << c.name;
        EXPECT_EQ(kept.y1, c.kept.y1) << c.name;
        EXPECT_EQ(picture.pitchWords(), kept.x1 - kept.x0) << c.name;
        // The block's first pixel, premultiplied; the kept clear pixels are all zero.
        const int at = (c.block.y0 - kept.y0) * picture.pitchWords() + (c.block.x0 - kept.x0);
        EXPECT_EQ(picture.words()[at], 0x80804020u) << c.name;
        if (kept.x0 < c.block.x0) {
            EXPECT_EQ(picture.words()[at - 1], 0u) << c.name;
        }
    }
}

TEST(SoftwarePicture, AnOpaquePictureIsKeptWholeAndAsItIs) {
    SoftwarePicture picture(8, 8);
    for (int i = 0; i < 64; ++i) picture.words()[i] = 0xFF102030u;
    picture.Seal(true);
    EXPECT_EQ(picture.keptPart().x1 - picture.keptPart().x0, 8);
    EXPECT_EQ(picture.words()[63], 0xFF102030u);
}
