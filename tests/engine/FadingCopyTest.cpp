/*
 * Has a FadingCopy take a copy of a half-second fade's red sprite, then runs the engine frame by
 * frame and checks that the copy's alpha keeps falling until the copy is gone, while the original
 * keeps its own.
 */
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "engine/core/Time.h"
#include "engine/fx/FadingCopy.h"

namespace {
struct FadeWorld : RenderTestWorld {
    FadeWorld() {
        original = AddSprite(SolidSprite(Color::red()), {1, 2, 0}, 3);
        original->color = {1, 1, 1, kStartAlpha};
        fade = GameObject::Create("Fade")->AddComponent<FadingCopy>();
        fade->fadeTime = 0.5f;
    }
    // The copy's alpha, or below 0 when none is showing.
    float CopyAlpha() const {
        Transform* holder = fade->transform();
        // The copy is looked up as the first child of the fade's object; -1 keeps "no copy" apart
        // from a copy faded to 0.
        if (holder->childCount() == 0) return -1;
        return holder->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->color.a;
    }
    static constexpr float kStartAlpha = 0.8f;
    SpriteRenderer* original = nullptr;
    FadingCopy* fade = nullptr;
};
}  // namespace

// The copy starts as the original was and fades to nothing over its time, then goes.
TEST(FadingCopy, TheCopysAlphaGoesFromTheOriginalsToNothing) {
    FadeWorld world;
    world.fade->Take({world.original});
    ASSERT_TRUE(world.fade->IsShowing());
    EXPECT_FLOAT_EQ(world.CopyAlpha(), FadeWorld::kStartAlpha);
    float before = world.CopyAlpha(), elapsed = 0;
    for (;;) {
        world.engine->RunFrame();
        elapsed += Time::deltaTime();
        // The summed frame times may land just under fadeTime, so the slack ends the loop on the
        // fade's last frame, before an alpha is read from a finished copy.
        if (elapsed >= world.fade->fadeTime - 1e-4f) break;
        const float alpha = world.CopyAlpha();
        EXPECT_LT(alpha, before) << elapsed << " s in";
        before = alpha;
    }
    EXPECT_LT(before, 0.1f * FadeWorld::kStartAlpha) << "all but gone by its last frame";
    EXPECT_FALSE(world.fade->IsShowing()) << "done when its time is up";
    world.engine->RunFrame();
    EXPECT_LT(world.CopyAlpha(), 0) << "the copy went";
    EXPECT_FLOAT_EQ(world.original->color.a, FadeWorld::kStartAlpha) << "the original is not touched";
}
