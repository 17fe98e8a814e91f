/*
 * Checks that a camera shake lives only in the camera's renderOffset, while the transform and the
 * viewport conversions stay at the rest position. ShakeWorld puts the component on the test
 * camera, and its RunFrames checks these rules after every frame, so each test adds only what is
 * special to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestWorld.h"
#include "engine/core/Random.h"
#include "engine/fx/CameraShake.h"

namespace {
struct ShakeWorld : RenderTestWorld {
    ShakeWorld() {
        camera->transform()->SetPosition(rest);
        shake = camera->gameObject()->AddComponent<CameraShake>();
    }
    // Runs frames, checking the rules of a shake in each; the largest offset seen.
    float RunFrames(int frames, float withinReach) {
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            engine->RunFrame();
            const Vector3 position = camera->transform()->position();
            EXPECT_EQ(position.x, rest.x);
            EXPECT_EQ(position.y, rest.y);
            EXPECT_EQ(position.z, rest.z);
            // Ten units in front of the camera the view is 9 by 16 units, so its lower left corner
            // lies at 1.5 - 4.5 = -3 and -2 - 8 = -10. An offset leaking into the conversion would
            // shift it.
            const Vector3 corner = camera->ViewportToWorldPoint({0, 0, 10});
            EXPECT_NEAR(corner.x, rest.x - 4.5f, 1e-4) << "conversions keep to the rest position";
            EXPECT_NEAR(corner.y, rest.y - 8.0f, 1e-4);
            // The limit applies to each axis on its own, not to the length of the offset.
            largest = std::max(largest, std::max(std::fabs(camera->renderOffset.x), std::fabs(camera->renderOffset.y)));
            EXPECT_LE(largest, withinReach + 1e-5f);
        }
        return largest;
    }
    const Vector3 rest{1.5f, -2.0f, -10.0f};
    CameraShake* shake = nullptr;
};
}  // namespace

TEST(CameraShake, MovesOnlyTheDrawnViewAndComesBackToRest) {
    ShakeWorld world;
    world.shake->Shake(0.1f, 0.15f);
    EXPECT_GT(world.RunFrames(6, 0.1f), 0.0f) << "the view moved while shaking";
    // The shake lasts 0.15 s, or 9 frames; these six bring the total to 12, which is past its end.
    world.RunFrames(6, 0.1f);
    EXPECT_FALSE(world.shake->IsShaking());
    EXPECT_EQ(world.camera->renderOffset.x, 0.0f);
    EXPECT_EQ(world.camera->renderOffset.y, 0.0f);
}

TEST(CameraShake, AWeakerShakeNeitherShortensNorWeakensAStrongOne) {
    ShakeWorld world;
    world.shake->Shake(0.3f, 0.5f);
    world.RunFrames(3, 0.3f);
    // If the weak shake replaced the strong one, everything would be over 3 frames from here.
    world.shake->Shake(0.01f, 0.05f);
    world.RunFrames(6, 0.3f);
    EXPECT_TRUE(world.shake->IsShaking()) << "0.15 s in, the strong shake still runs";
    // 39 frames in total are 0.65 s, beyond the strong shake's 0.5 s.
    world.RunFrames(30, 0.3f);
    EXPECT_FALSE(world.shake->IsShaking());
    EXPECT_EQ(world.camera->renderOffset.x, 0.0f);
}

TEST(CameraShake, SwitchedOffMidShakeTheViewIsBackAtRest) {
    ShakeWorld world;
    world.shake->Shake(0.2f, 1.0f);
    world.RunFrames(3, 0.2f);
    world.shake->SetEnabled(false);
    // No frame has run since the switch-off, so disabling must itself clear the offset.
    EXPECT_EQ(world.camera->renderOffset.x, 0.0f);
    EXPECT_EQ(world.camera->renderOffset.y, 0.0f);
}

TEST(CameraShake, LeavesTheSharedRandomSequenceAlone) {
    ShakeWorld world;
    Random::InitState(11);
    // The comma operator drops the first draw and keeps the second.
    const float expected = (Random::value(), Random::value());
    Random::InitState(11);
    // Repeats the first draw from the same seed. If the shake took numbers from the shared
    // sequence, the final draw would no longer be the second one.
    Random::value();
    world.shake->Shake(0.2f, 0.2f);
    world.RunFrames(10, 0.2f);
    EXPECT_EQ(Random::value(), expected);
}
