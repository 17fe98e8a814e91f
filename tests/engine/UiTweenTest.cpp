/*
 * Checks easing curves on their own and then TweenEvents playing them on a panel. Tests register
 * an animation under a name, play it, and step the engine a known number of frames before reading
 * scale, position or alpha. The fixture's panel carries an image, whose colour alpha receives
 * fades unless a CanvasGroup is present. Starting an animation replaces the running one, and an
 * unknown name leaves the panel as it was.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/math/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenEvents.h"

namespace {
TEST(UiEasing, EndsAndMiddles) {
    // Middles follow from the powers: 0.5 squared is 0.25, cubed 0.125, to the fifth 0.03125. The
    // Out forms mirror them, as in 1 - 0.125 = 0.875, and OutBack is already past 1 halfway.
    const struct {
        Ease ease;
        float middle;
    } cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
                 {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
                 {Ease::InOutCubic, 0.5f}, {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},
                 {Ease::InOutQuint, 0.5f}, {Ease::OutBack, 1.0876975f}, {Ease::OutSine, 0.70710677f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(0, Easing::Evaluate(c.ease, 0), 1e-6f);
        EXPECT_NEAR(1, Easing::Evaluate(c.ease, 1), 1e-6f);
        EXPECT_NEAR(c.middle, Easing::Evaluate(c.ease, 0.5f), 1e-5f);
    }
    // The first half of InOutCubic is 4 * t^3, and 4 * 0.015625 = 0.0625.
    EXPECT_NEAR(0.0625f, Easing::Evaluate(Ease::InOutCubic, 0.25f), 1e-6f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);  // overshoots early
    EXPECT_EQ(1.0f, Easing::Evaluate(Ease::OutQuad, 1.5f));     // clamped
}

class UiTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = world.MakeCanvas();
        panel = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100});
        image = panel->AddComponent<Image>();
        tweens = panel->AddComponent<TweenEvents>();
    }
    // 60 frames a second on the headless clock.
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just below a whole number
        // does not lose one: 0.25 s gives 15 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.engine.RunFrame();
    }

    UiTestWorld world;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Image* image = nullptr;
    TweenEvents* tweens = nullptr;
};

TEST_F(UiTweenTest, OpenScalesMovesAndFadesToItsEndValues) {
    // The three steps share one animation and run side by side, each over half a second.
    tweens->Add("PanelOpen", {{TweenStep::Scale({0, 0}, {1, 1}, 0.5f, Ease::Linear),
                               TweenStep::Move({0, -400}, {0, 0}, 0.5f, Ease::OutQuad), TweenStep::Fade(0, 1, 0.5f)}});
    tweens->Play("PanelOpen");
    EXPECT_EQ(0, panel->transform()->localScale().x);  // the first moment applies at once
    EXPECT_EQ(0, image->color.a);
    RunSeconds(0.25f);
    // One frame moves this tween by 1/30, about 0.033, so the tolerance of 0.02 still catches a
    // slip of a single frame.
    EXPECT_NEAR(0.5f, panel->transform()->localScale().x, 0.02f);
    EXPECT_NEAR(-100, UiTestWorld::Layout(panel)->anchoredPosition().y, 8);  // OutQuad: 3/4 of the way
    EXPECT_NEAR(0.5f, image->color.a, 0.02f);
    // This runs to 0.75 s, past the end at 0.5 s, so the end values are compared exactly.
    RunSeconds(0.5f);
    EXPECT_EQ(1, panel->transform()->localScale().x);
    EXPECT_EQ((Vector2{0, 0}), UiTestWorld::Layout(panel)->anchoredPosition());
    EXPECT_EQ(1, image->color.a);
    EXPECT_FALSE(tweens->IsPlaying());
}

TEST_F(UiTweenTest, CloseCanDeactivateAndReportItsEnd) {
    int completed = 0;
    // The step waits 0.1 s and then scales for 0.2 s, so it ends at 0.3 s. The checks fall at 0.05
    // s, inside the delay, and at 0.35 s, after the end.
    TweenEvents::Animation close{
        {TweenStep::Scale({1, 1}, {0, 0}, 0.2f, Ease::InQuad, 0.1f)}, true, [&] { ++completed; }};
    tweens->Add("PanelClose", close);
    tweens->Play("PanelClose");
    RunSeconds(0.05f);
    EXPECT_EQ(1, panel->transform()->localScale().x);  // still in its delay
    EXPECT_TRUE(panel->activeSelf());
    RunSeconds(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(1, completed);
    EXPECT_EQ(0, panel->transform()->localScale().x);
}

TEST_F(UiTweenTest, FadeDrivesACanvasGroupWhenThereIsOne) {
    // The group is added after the TweenEvents component, so it has to be picked up later than
    // that component's creation. The image keeps its own alpha, or the fade would count twice.
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    tweens->Add("FadeOut", {{TweenStep::Fade(1, 0, 0.1f)}});
    tweens->Play("FadeOut");
    RunSeconds(0.2f);
    EXPECT_EQ(0, group->alpha);
    EXPECT_EQ(1, image->color.a);
}

TEST_F(UiTweenTest, PlayingAnotherReplacesTheRunningOne) {
    tweens->Add("Open", {{TweenStep::Scale({0, 0}, {1, 1}, 1)}});
    tweens->Add("Close", {{TweenStep::Scale({0.4f, 0.4f}, {0, 0}, 0.1f)}});
    tweens->Play("Open");
    RunSeconds(0.2f);
    tweens->Play("Close");
    // At 1.2 s the first animation would have finished too and left the scale at 1, so a scale of
    // 0 shows that it was dropped.
    RunSeconds(1.0f);
    EXPECT_EQ(0, panel->transform()->localScale().x);
}

TEST_F(UiTweenTest, UnknownNameWarnsAndChangesNothing) {
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level level, const std::string& m) {
        if (level == Log::Level::Warning) warnings.push_back(m);
    });
    tweens->Add("Open", {{TweenStep::Scale({0, 0}, {1, 1}, 1)}});
    tweens->Play("NoSuchPanelOpen");
    world.engine.RunFrame();
    Log::SetSink({});
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("NoSuchPanelOpen"));
    EXPECT_FALSE(tweens->IsPlaying());
    // "Open" begins at scale 0, so a scale still at 1 shows that the registered animation was not
    // started in its place.
    EXPECT_EQ(1, panel->transform()->localScale().x);
}
}  // namespace
