/*
 * Checks the camera's conversions between viewport, screen and world points, which camera counts
 * as main, and how a frame of another shape widens the view. Each test builds a RenderTestWorld,
 * which holds the engine, render module and tagged camera, then compares the camera's answers with
 * figures worked out by hand. Viewport points run from 0 to 1 over the design area, while screen
 * points count pixels from the frame's bottom-left corner; the two cover the same span only in a 9
 * to 16 frame. The last test draws a frame and reads its edge pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RenderTestWorld.h"

namespace {
// The tolerance is per axis, so float rounding passes while a shift of a hundredth of a unit
// fails.
void ExpectNear(Vector3 expected, Vector3 actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-3) << what;
}
}  // namespace

TEST(CameraConversions, ViewportScreenAndWorldPointsMatchBothWays) {
    struct Case {
        const char* name;
        Vector2 frame;
        Vector3 cameraPosition;
        // The z of a viewport point is its distance from the camera: with the camera at z -10, a
        // distance of 10 lands on world z 0.
        Vector3 viewport, world;
    };
    // The default camera shows 9 x 16 units: 4.5 either side, 8 above and below its centre.
    const Case cases[] = {
        {"centre", {540, 960}, {0, 0, -10}, {0.5f, 0.5f, 10}, {0, 0, 0}},
        {"bottom-left", {540, 960}, {0, 0, -10}, {0, 0, 10}, {-4.5f, -8, 0}},
        {"top-right", {540, 960}, {0, 0, -10}, {1, 1, 10}, {4.5f, 8, 0}},
        {"outside the view", {540, 960}, {0, 0, -10}, {1.5f, -0.25f, 10}, {9, -12, 0}},
        {"moved camera", {540, 960}, {1, 2, -10}, {0.5f, 0.75f, 10}, {1, 6, 0}},
        {"full-size frame", {1080, 1920}, {0, 0, -10}, {0.25f, 0.5f, 10}, {-2.25f, 0, 0}},
    };
    for (const Case& c : cases) {
        RenderTestWorld world(c.frame);
        world.camera->transform()->SetPosition(c.cameraPosition);
        ExpectNear(c.world, world.camera->ViewportToWorldPoint(c.viewport),
                   std::string(c.name) + ": viewport to world");
        ExpectNear(c.viewport, world.camera->WorldToViewportPoint(c.world),
                   std::string(c.name) + ": world to viewport");
        // Multiplying by the frame size works because each frame in the table is 9 to 16; (0.5,
        // 0.75) in 540 x 960 becomes pixel (270, 720).
        Vector3 screen{c.viewport.x * c.frame.x, c.viewport.y * c.frame.y, c.viewport.z};
        ExpectNear(c.world, world.camera->ScreenToWorldPoint(screen), std::string(c.name) + ": screen to world");
        ExpectNear(screen, world.camera->WorldToScreenPoint(c.world), std::string(c.name) + ": world to screen");
    }
}

TEST(CameraConversions, MainIsTheTaggedCameraAndFollowsEnabling) {
    RenderTestWorld world;
    GameObject* other = GameObject::Create("Other Camera");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), world.camera) << "tagged camera wins although the other came later";
    // Disabling the tagged camera makes main fall back to the untagged one; deactivating that
    // one's object leaves no candidate, so the answer is null.
    world.camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The design area (9 x 16 units at the default size) stays whole and centred in a frame of any
// shape; the longer side shows more of the world, and screen points cover the whole frame.
TEST(CameraConversions, TheDesignAreaStaysWholeAndCentredInEveryFrame) {
    struct Case {
        Vector2 frame;
        // The smaller of width / 9 and height / 16, so the whole area fits: 1200 x 1600 gives
        // min(133.3, 100) = 100, and the frame then shows 1200 / 100 = 12 units across.
        float pixelsPerUnit;
        Vector2 frameWorldSize;
    };
    const Case cases[] = {
        {{540, 960}, 60, {9, 16}},
        {{1080, 2400}, 120, {9, 20}},
        {{1200, 1600}, 100, {12, 16}},
        {{1920, 1080}, 67.5f, {1920 / 67.5f, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.x)) + "x" + std::to_string(int(c.frame.y)));
        RenderTestWorld world(c.frame);
        world.camera->transform()->SetPosition({1, 2, -10});
        EXPECT_FLOAT_EQ(world.camera->pixelsPerUnit(), c.pixelsPerUnit);
        // The camera at (1, 2) shifts the area's corners: 1 - 4.5 = -3.5 and 2 - 8 = -6, the same
        // in every frame shape.
        ExpectNear({-3.5f, -6, 0}, world.camera->ViewportToWorldPoint({0, 0, 10}), "design bottom-left");
        ExpectNear({5.5f, 10, 0}, world.camera->ViewportToWorldPoint({1, 1, 10}), "design top-right");
        const Rect seen = world.camera->FrameWorldRect();
        EXPECT_NEAR(seen.width, c.frameWorldSize.x, 1e-3);
        EXPECT_NEAR(seen.height, c.frameWorldSize.y, 1e-3);
        EXPECT_NEAR(seen.center().x, 1, 1e-4);
        EXPECT_NEAR(seen.center().y, 2, 1e-4);
        ExpectNear({seen.xMin(), seen.yMin(), 0}, world.camera->ScreenToWorldPoint({0, 0, 10}), "frame corner");
        ExpectNear({c.frame.x, c.frame.y, 10}, world.camera->WorldToScreenPoint({seen.xMax(), seen.yMax(), 0}),
                   "far frame corner");
    }
}

// Every pixel of a frame of any shape is drawn: the camera's background reaches every edge.
TEST(CameraConversions, TheBackgroundReachesEveryEdgeOfTheFrame) {
    for (Vector2 size : {Vector2{1080, 2400}, Vector2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        RenderTestWorld world(size);
        world.camera->backgroundColor = Color::FromBytes(20, 140, 60);
        const CapturedFrame frame = world.DrawFrame();
        const int w = frame.width - 1, h = frame.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}, std::pair{w / 2, 0}})
            EXPECT_EQ(PixelAt(frame, x, y), world.camera->backgroundColor) << x << "," << y;
    }
}
