/*
 * Checks that a camera converts points between viewport, screen and world space in both
 * directions, and that the main camera lookup follows tag and enabling. Each table row builds a
 * fresh world of its own frame size, places the camera and runs the conversions both ways against
 * one pair of points.
 */
#include <gtest/gtest.h>

#include "RenderTestWorld.h"

namespace {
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
        // In the moved row the camera sits at (1, 2) and viewport y 0.75 lies a quarter of the 16
        // unit height above its centre: 4 units, hence world (1, 6).
        world.camera->transform()->SetPosition(c.cameraPosition);
        ExpectNear(c.world, world.camera->ViewportToWorldPoint(c.viewport),
                   std::string(c.name) + ": viewport to world");
        ExpectNear(c.viewport, world.camera->WorldToViewportPoint(c.world),
                   std::string(c.name) + ": world to viewport");
        // A screen point is the viewport point times the frame size, with the depth in front of
        // the camera kept: (1, 1, 10) becomes (540, 960, 10).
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
    world.camera->SetEnabled(false);
    // With the tagged camera disabled, the untagged one takes its place.
    EXPECT_EQ(Camera::main(), second);
    // The second camera stays enabled itself; its inactive object is enough to rule it out.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
