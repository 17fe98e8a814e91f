/*
 * Drives a headless game frame by frame with simulated taps and Escape presses, then checks which
 * screen or dialog is active. Each test starts from a settled home screen with automatic play off,
 * and moves on through frame-limited waits. One follows the exit dialog through open, close and
 * reopen during play; the other leaves the shop scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/RunTally.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/InputModule.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr int framesPerSecond = 60;

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name() == name; }
// Polled while scenes load, so the null checks must come before the dereferences; a missing
// manager counts as not there yet.
bool OnHomeScreen() {
    return InScene("knifegame") && Manager() && Screens() && Manager()->GameState() == GameState::Prepare &&
           Screens()->HomeScreenUI->activeInHierarchy();
}
}  // namespace

// The desktop's Escape as a phone's back key: one step back from wherever the player is.
class BackKeyScenario : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        // With automatic play on, its throws would add to the tally that the first test expects to
        // be exactly 1.
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
        game->RunFrames(30);
    }

    // Press and release each get their own frame, so a later call is a new key press, not a held
    // key.
    void PressEscape() {
        game->input().KeyDown("escape");
        game->RunFrames(1);
        game->input().KeyUp("escape");
        game->RunFrames(1);
    }
};

TEST_F(BackKeyScenario, SecondEscapeClosesTheExitDialogAndThrowingComesBack) {
    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 2 * framesPerSecond));
    PressEscape();
    ASSERT_TRUE(Screens()->exitPopUp->activeInHierarchy());
    game->RunFrames(framesPerSecond);
    PressEscape();
    game->RunFrames(framesPerSecond);
    EXPECT_FALSE(Screens()->exitPopUp->activeInHierarchy()) << "closed as No closes it";
    EXPECT_FALSE(Manager()->disableTouch);
    UiProbe::TapAt(*game, {0.5f, 0.5f});
    // Exactly one throw shows that the tap after closing counted and that neither Play nor Escape
    // threw a knife.
    EXPECT_EQ(game->tally().throws(), 1);

    PressEscape();
    EXPECT_TRUE(Screens()->exitPopUp->activeInHierarchy()) << "and opens again";
}

TEST_F(BackKeyScenario, EscapeInTheShopGoesBackToTheHomeScreen) {
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    // The scene name alone is not enough: the shop's handler must exist too, within 120 frames.
    ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
    game->RunFrames(10);
    PressEscape();
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, framesPerSecond)) << "left the shop as Back does";
    EXPECT_FALSE(Screens()->exitPopUp->activeInHierarchy()) << "the key that left the shop opens no dialog";
}
