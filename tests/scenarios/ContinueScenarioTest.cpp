#include <gtest/gtest.h>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "engine/ui/Text.h"
#include "game/board/PlayerController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr int framesPerSecond = 60;

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }
}  // namespace

// The continue offer reached through the player's O key while a stage is played, answered by
// pressing the panel's buttons where they are drawn.
class ContinueScenario : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        WaitForTheHomeScreen();
    }

    void PressO() {
        game->input().KeyDown("o");
        game->RunFrames(1);
        game->input().KeyUp("o");
    }

    void StartPlaying() {
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Playing) && !Manager()->disableTouch; }, 120));
        game->RunFrames(30);
    }

    // Presses O and checks the offer: the state at once, the panel half a second later.
    void OpenOffer() {
        PressO();
        ASSERT_TRUE(InState(GameState::Revive));
        EXPECT_EQ(PlayerController::Instance()->PlayerState(), PlayerState::Die);
        game->RunFrames(framesPerSecond * 4 / 10);
        EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy()) << "the panel waits half a second";
        game->RunFrames(framesPerSecond * 2 / 10);
        ASSERT_TRUE(Screens()->reviveUI->activeInHierarchy());
        game->RunFrames(20);  // the buttons settle
    }
};

TEST_F(ContinueScenario, OKeyOutsidePlayDoesNothing) {
    PressO();
    game->RunFrames(framesPerSecond);
    EXPECT_TRUE(InState(GameState::Prepare));
    EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy());
    EXPECT_TRUE(Screens()->HomeScreenUI->activeInHierarchy());
}

TEST_F(ContinueScenario, ContinueBringsAKnifeBackAndPlayGoesOnThenNoThanksEndsTheGame) {
    StartPlaying();
    const int knives = Manager()->knifeCount;
    UiProbe::TapAt(*game, {0.5f, 0.5f});  // one knife into the board, so that one can come back
    ASSERT_TRUE(game->RunUntil([&] { return Manager()->knifeCount == knives - 1 && !Manager()->disableTouch; }, 120));

    OpenOffer();
    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/Continue");
    EXPECT_TRUE(InState(GameState::Playing));
    EXPECT_EQ(Manager()->knifeCount, knives);
    EXPECT_EQ(PlayerController::Instance()->PlayerState(), PlayerState::Living);
    EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy());
    EXPECT_TRUE(Screens()->gameplayUI->activeInHierarchy());

    // Throwing works again: a tap on the board sends the waiting knife into the target.
    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 60));
    UiProbe::TapAt(*game, {0.5f, 0.5f});
    EXPECT_EQ(game->tally().throws(), 2);
    ASSERT_TRUE(game->RunUntil([&] { return Manager()->knifeCount == knives - 1 && !Manager()->disableTouch; }, 120));
    EXPECT_TRUE(InState(GameState::Playing));

    // No thanks ends the game at once; its screen follows half a second later.
    OpenOffer();
    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
    EXPECT_TRUE(InState(GameState::GameOver));
    EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy());
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, framesPerSecond));
    EXPECT_EQ(Screens()->highestStateTxt->text, "1");
    EXPECT_EQ(knifeByFernhollow::StateManager::Instance()->CurrentState(), 0);
}

// The offer sits in the HUD group, so the game-over screen takes a run-out offer away with it:
// nothing of it shows or can be pressed.
TEST_F(ContinueScenario, CountdownRunningOutEndsInGameOverWithTheOfferOutOfReach) {
    StartPlaying();
    OpenOffer();
    EXPECT_EQ(Screens()->txtTimer->text, "5");
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, 6 * framesPerSecond));
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, framesPerSecond));
    game->RunFrames(10);
    EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy());

    UiProbe::TapAt(*game, UiProbe::ViewportCentre(*UiProbe::Find("Canvas/Gameplay/Continue/Continue")));
    game->RunFrames(5);
    EXPECT_TRUE(InState(GameState::GameOver));
    EXPECT_TRUE(Screens()->gameOverUI->activeInHierarchy());
}
