/*
 * Draws small canvases headlessly and checks the colours of single pixels in the captured frame. A
 * test builds its own world, places elements by anchors and offsets, then passes the world to
 * DrawOneFrame and reads the result through PixelAt. Probe points lie well away from shape edges,
 * and colours are compared by threshold or tolerance, so rounding does not decide a result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestWorld.h"
#include "engine/render/CapturedFrame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const CapturedFrame& frame, int x, int y) {
    // Rows are stored top to bottom with three bytes per pixel, so in a frame 540 wide pixel (330,
    // 540) starts at byte (540 * 540 + 330) * 3 = 875790. Nothing checks the range here: x and y
    // must lie inside the frame.
    const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    return {p[0], p[1], p[2]};
}
bool IsBlue(Rgb c) { return c.b > 200 && c.r < 40 && c.g < 40; }

CapturedFrame DrawOneFrame(UiTestWorld& world) {
    // The request has to come before the frame it should catch, and the picture is taken only once
    // that frame has run.
    world.render->RequestCapture();
    world.engine.RunFrame();
    return world.render->TakeCapturedFrame();
}

TEST(UiRender, ABlueImageLandsWhereItsAnchorsSay) {
    // Anchored to the lower-right quarter, inset by 100 canvas units (50 frame pixels).
    UiTestWorld world({540, 960});
    GameObject* canvas = world.MakeCanvas();
    // Two canvas units make one frame pixel. Across, the anchors span 270..540 and the inset of 50
    // leaves 320..490; canvas y grows upwards, so anchors 0..0.5 are the lower half, 480..960,
    // which leaves 530..910.
    GameObject* patch = UiTestWorld::MakeElement(canvas, {0.5f, 0}, {1, 0.5f}, {100, 100}, {-100, -100});
    patch->AddComponent<Image>()->color = Color::blue();
    CapturedFrame frame = DrawOneFrame(world);
    // PixelAt trusts the frame's size, so a wrong one must stop the test before the probes.
    ASSERT_EQ(540, frame.width);
    ASSERT_EQ(960, frame.height);
    // Frame pixels of the patch: x 320..490, y 530..910 (origin top left).
    EXPECT_TRUE(IsBlue(PixelAt(frame, 330, 540)));
    EXPECT_TRUE(IsBlue(PixelAt(frame, 480, 900)));
    // The three misses lie 10 pixels outside the left, top and bottom edges.
    EXPECT_FALSE(IsBlue(PixelAt(frame, 310, 700)));
    EXPECT_FALSE(IsBlue(PixelAt(frame, 400, 520)));
    EXPECT_FALSE(IsBlue(PixelAt(frame, 400, 920)));
}

TEST(UiRender, LaterSiblingsDrawOnTopAndHiddenOnesNotAtAll) {
    UiTestWorld world({540, 960});
    GameObject* canvas = world.MakeCanvas();
    GameObject* below = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    below->AddComponent<Image>()->color = Color::red();
    GameObject* above = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    above->AddComponent<Image>()->color = Color::blue();
    EXPECT_TRUE(IsBlue(PixelAt(DrawOneFrame(world), 270, 480)));
    // Hiding the upper picture must uncover the red one, which shows it was skipped and not merely
    // drawn in another colour.
    above->SetActive(false);
    Rgb shown = PixelAt(DrawOneFrame(world), 270, 480);
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.b, 40);
}

// Blue over red through groups of the given alphas, one nested in the next; the blue picture
// below the last group, or on the last group's own object.
Rgb BlueThroughGroups(const std::vector<float>& alphas, bool onTheLastGroup = false) {
    UiTestWorld world({540, 960});
    GameObject* canvas = world.MakeCanvas();
    UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->color = Color::red();
    GameObject* parent = canvas;
    // Each group becomes the parent of the next, so the last one sits under the combined alpha of
    // the whole list.
    for (float alpha : alphas) {
        parent = UiTestWorld::MakeElement(parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        parent->AddComponent<CanvasGroup>()->alpha = alpha;
    }
    GameObject* blue = onTheLastGroup ? parent : UiTestWorld::MakeElement(parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    blue->AddComponent<Image>()->color = Color::blue();
    return PixelAt(DrawOneFrame(world), 270, 480);
}

TEST(UiRender, CanvasGroupAlphaFadesEveryGraphicBelowAndNestedGroupsMultiply) {
    // Expected blue is 255 times the product of the alphas: 0.5 * 0.5 * 255 is about 64.
    const struct {
        std::vector<float> alphas;
        bool onTheLastGroup;
        int blue;
    } cases[] = {{{1.0f}, false, 255},
                 {{0.5f}, false, 128},
                 {{0.5f, 0.5f}, false, 64},
                 {{0.0f}, false, 0},
                 // A group fades the graphics on its own object too.
                 {{0.5f}, true, 128},
                 {{1.0f, 0.5f}, true, 128}};
    for (const auto& c : cases) {
        const Rgb shown = BlueThroughGroups(c.alphas, c.onTheLastGroup);
        SCOPED_TRACE(testing::Message() << "expected blue " << c.blue);
        EXPECT_NEAR(shown.b, c.blue, 3);
        // The opaque red behind supplies the rest: at blue 64, red is 191.
        EXPECT_NEAR(shown.r, 255 - c.blue, 3);
    }
}

TEST(UiRender, RadialFillDrawsOnlyItsShare) {
    UiTestWorld world({540, 960});
    GameObject* canvas = world.MakeCanvas();
    // Both anchors meet in the centre, so the offsets alone give the size: 400 canvas units, or
    // 200 frame pixels, around (270, 480). Probes 50 pixels off centre fall well inside their
    // quarter.
    GameObject* ring = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -200}, {200, 200});
    Image* image = ring->AddComponent<Image>();
    image->color = Color::blue();
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);  // the top-right quarter, from 12 to 3 o'clock
    CapturedFrame frame = DrawOneFrame(world);
    EXPECT_TRUE(IsBlue(PixelAt(frame, 270 + 50, 480 - 50)));
    EXPECT_FALSE(IsBlue(PixelAt(frame, 270 - 50, 480 - 50)));
    EXPECT_FALSE(IsBlue(PixelAt(frame, 270 + 50, 480 + 50)));
}
}  // namespace
