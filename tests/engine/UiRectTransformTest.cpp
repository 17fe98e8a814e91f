/*
 * Checks how anchors, offsets, pivot, scale and rotation turn into rectangles. Elements are hung
 * under a 1080 x 1920 canvas and read back either in canvas units, with y running up, or in frame
 * pixels, with y running down from the top. Hit tests use canvas points.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"

namespace {
void ExpectRect(Rect expected, Rect actual) {
    EXPECT_NEAR(expected.x, actual.x, 0.01f);
    EXPECT_NEAR(expected.y, actual.y, 0.01f);
    EXPECT_NEAR(expected.width, actual.width, 0.01f);
    EXPECT_NEAR(expected.height, actual.height, 0.01f);
}

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    Rect expectedPx;  // 540 x 960 frame: half a pixel per canvas unit, origin top left
};

TEST(UiRectTransform, AnchorsAndOffsetsGiveFramePixels) {
    // In the corner case both anchors sit at (1080, 1920), so the offsets give (780, 1720) to
    // (980, 1820). Halved and measured from the top that is x 390, y (1920 - 1820) / 2 = 50, size
    // 100 x 50.
    const LayoutCase cases[] = {
        {"fills the canvas", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"centred 200 square", {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100}, {220, 430, 100, 100}},
        {"bottom strip 300 high", {0, 0}, {1, 0}, {0, 0}, {0, 300}, {0, 810, 540, 150}},
        {"top-right corner 100 in", {1, 1}, {1, 1}, {-300, -200}, {-100, -100}, {390, 50, 100, 50}},
        {"inset stretch", {0, 0}, {1, 1}, {40, 60}, {-40, -60}, {20, 30, 500, 900}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0, 270, 960}},
    };
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* e = UiTestWorld::MakeElement(canvas, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax);
        ExpectRect(c.expectedPx, UiTestWorld::Layout(e)->WorldRectPx());
    }
}

TEST(UiRectTransform, SafeAreaAnchorsKeepContentOutOfTheCutOut) {
    // A 1080 x 2400 screen whose safe area is its lower 2320 pixels: the panel's top anchor
    // sits at 2320 / 2400 of the canvas, and a child pinned to the panel's top follows it.
    UiTestWorld world({1080, 1920});
    GameObject* canvas = world.MakeCanvas();
    GameObject* panel = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 2320.0f / 2400.0f}, {0, 0}, {0, 0});
    // The frame has one pixel per canvas unit here: 1920 * 2320 / 2400 = 1856, which leaves 64
    // pixels free above the panel.
    ExpectRect({0, 1920 - 1856, 1080, 1856}, UiTestWorld::Layout(panel)->WorldRectPx());
    GameObject* banner = UiTestWorld::MakeElement(panel, {0, 1}, {1, 1}, {0, -200}, {0, 0});
    ExpectRect({0, 64, 1080, 200}, UiTestWorld::Layout(banner)->WorldRectPx());
}

TEST(UiRectTransform, ChildrenLayOutAgainstTheirParent) {
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    GameObject* panel = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -400}, {200, 400});
    GameObject* child = UiTestWorld::MakeElement(panel, {0, 0}, {0.5f, 0.5f}, {10, 20}, {0, 0});
    // The panel starts at (340, 560) and is 400 x 800. The child's anchors take its lower left 200
    // x 400, from which the offsets cut 10 and 20.
    ExpectRect({340 + 10, 560 + 20, 190, 380}, UiTestWorld::Layout(child)->CanvasRect());
}

TEST(UiRectTransform, SizeAndPositionSettersKeepTheOtherFixed) {
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    RectTransform* r =
        UiTestWorld::Layout(UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // Set first, because position and size are both measured from the pivot, here the top-left
    // corner at (390, 1010).
    r->pivot = {0, 1};
    r->SetSizeDelta({300, 100});
    r->SetAnchoredPosition({-150, 50});
    EXPECT_EQ((Vector2{300, 100}), r->sizeDelta());
    EXPECT_EQ((Vector2{-150, 50}), r->anchoredPosition());
    ExpectRect({540 - 150, 960 + 50 - 100, 300, 100}, r->CanvasRect());
    r->SetSizeDelta({400, 200});  // grows away from the top-left pivot
    ExpectRect({390, 810, 400, 200}, r->CanvasRect());
}

TEST(UiRectTransform, ScaleAppliesAboutThePivotAndCarriesToChildren) {
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    GameObject* panel = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -200}, {200, 200});
    GameObject* child = UiTestWorld::MakeElement(panel, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The 400 unit panel shrinks to 200 about its centre (540, 960) and so starts at (440, 860);
    // the child's 200 units become 100 from the same corner.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect({440, 860, 200, 200}, UiTestWorld::Layout(panel)->CanvasRect());
    ExpectRect({440, 860, 100, 100}, UiTestWorld::Layout(child)->CanvasRect());
    EXPECT_TRUE(UiTestWorld::Layout(child)->ContainsCanvasPoint({450, 870}));
    EXPECT_FALSE(UiTestWorld::Layout(child)->ContainsCanvasPoint({560, 870}));
}

// The bar is 600 long and 40 high, so a point 200 above its centre misses it. Turned upright it
// reaches 300 up, and the same point lies on it.
TEST(UiRectTransform, TurnedElementsHitTestInTheirOwnFrame) {
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    RectTransform* bar =
        UiTestWorld::Layout(UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -20}, {300, 20}));
    EXPECT_FALSE(bar->ContainsCanvasPoint({540, 960 + 200}));
    bar->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(bar->ContainsCanvasPoint({540, 960 + 200}));
    EXPECT_NEAR(90, bar->CanvasAngle(), 0.01f);
}
}  // namespace
