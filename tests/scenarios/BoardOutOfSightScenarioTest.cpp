#include <gtest/gtest.h>

#include <string>

#include "engine/platform/InputModule.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr int framesPerSecond = 60;

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }

// Any drawn picture of the target or of what sits on it.
bool BoardDrawn() {
    if (!Manager() || !Manager()->targetControl) return false;
    for (SpriteRenderer* renderer : Manager()->targetControl->GetComponentsInChildren<SpriteRenderer>())
        if (renderer->enabled() && renderer->gameObject()->activeInHierarchy()) return true;
    return false;
}

bool WaitingKnifeShown() {
    const DynamicKnifeController* knife = Manager() ? Manager()->currentDynamicKnifeControl.get() : nullptr;
    return knife && knife->gameObject()->activeInHierarchy();
}
}  // namespace

// The board belongs to the play: the screens around it show none of it.
class BoardOutOfSight : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        game->autoplay = false;
    }

    // Runs `frames` frames one by one, failing on any frame that draws the board under the
    // home screen.
    void ExpectNoBoardUnderTheHomeScreen(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            game->RunFrames(1);
            if (Screens() && Screens()->HomeScreenUI->activeInHierarchy()) {
                ASSERT_FALSE(BoardDrawn()) << "frame " << frame << " draws the target under the home screen";
            }
        }
        ASSERT_TRUE(InState(GameState::Prepare) && Screens()->HomeScreenUI->activeInHierarchy());
    }

    // Plays, has the continue offer turned down, and waits for the game-over screen; the next
    // knife is held up waiting when the game ends.
    void ReachGameOverWithAKnifeWaiting() {
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && Screens(); }, 300));
        game->RunFrames(30);
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Playing) && !Manager()->disableTouch; }, 120));
        game->input().KeyDown("o");
        game->RunFrames(1);
        game->input().KeyUp("o");
        ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(20);
        UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
        ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(10);
        ASSERT_TRUE(WaitingKnifeShown()) << "the case under test: a knife waits when the game ends";
    }
};

TEST_F(BoardOutOfSight, NoFrameOfTheStartShowsTheTargetUnderTheHomeScreen) {
    ExpectNoBoardUnderTheHomeScreen(2 * framesPerSecond);
}

TEST_F(BoardOutOfSight, NoFrameOfTheReloadAfterTheGiftShowsTheTarget) {
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && Screens(); }, 300));
    game->RunFrames(30);
    const uint64_t pressedOn = Screens()->GetInstanceID();
    UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
    ExpectNoBoardUnderTheHomeScreen(6 * framesPerSecond);
    EXPECT_NE(Screens()->GetInstanceID(), pressedOn) << "the gift reloaded the scene";
}

TEST_F(BoardOutOfSight, PlayShowsTheBoard) {
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && Screens(); }, 300));
    game->RunFrames(30);
    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    EXPECT_TRUE(BoardDrawn());
}

// Home and the gift both leave the game-over screen before the scene reloads: the knife that
// was waiting goes with the play at once, not at the reload.
TEST_F(BoardOutOfSight, LeavingTheGameOverScreenPutsTheWaitingKnifeAway) {
    for (const std::string button : {"Canvas/Game over/Home", "Canvas/Game over/Gift"}) {
        SCOPED_TRACE(button);
        NewRun();
        game->autoplay = false;
        ReachGameOverWithAKnifeWaiting();
        const uint64_t pressedOn = Screens()->GetInstanceID();
        UiProbe::Tap(*game, button);
        EXPECT_EQ(Screens()->GetInstanceID(), pressedOn) << "still before the reload";
        EXPECT_FALSE(WaitingKnifeShown());
    }
}
