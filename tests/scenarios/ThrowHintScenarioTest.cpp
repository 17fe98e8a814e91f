#include <gtest/gtest.h>

#include "content/RunTally.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
bool HintShown() {
    RectTransform* hint = UiProbe::Find("Canvas/Gameplay/Throw hint");
    return hint && hint->gameObject()->activeInHierarchy();
}
}  // namespace

// "Tap to throw" on a new player's first stage: up until the first throw, gone with it however
// soon after Play that throw comes.
class ThrowHintScenario : public GameScenario {
protected:
    void Play() {
        NewRun();
        WaitForTheHomeScreen();
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    }

    void Throw() {
        game->input().KeyDown("space");
        game->RunFrames(1);
        game->input().KeyUp("space");
    }
};

TEST_F(ThrowHintScenario, ShowsUntilTheFirstThrow) {
    Play();
    game->RunFrames(60);
    EXPECT_TRUE(HintShown());
    Throw();
    game->RunFrames(5);
    EXPECT_FALSE(HintShown());
}

TEST_F(ThrowHintScenario, GoesWithAThrowMadeAnyFrameAfterPlay) {
    for (int frames = 0; frames <= 12; ++frames) {
        SCOPED_TRACE(testing::Message() << "thrown " << frames << " frames after Play");
        Play();
        game->RunFrames(frames);
        // A tap before the knife is up throws nothing: tap on until one does.
        for (int taps = 0; game->tally().throws() == 0 && taps < 60; ++taps) Throw();
        ASSERT_EQ(game->tally().throws(), 1);
        game->RunFrames(30);
        EXPECT_FALSE(HintShown());
    }
}
