#include <gtest/gtest.h>

#include <string>

#include "content/RunTally.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/InputModule.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }
bool ReadyToThrow() { return InState(GameState::Playing) && !Manager()->disableTouch; }
}  // namespace

// The keyboard's and the pad's stand-ins for a tap, played on the real game.
class ThrowKeysScenario : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        WaitOnTheHomeScreen();
    }

    void WaitOnTheHomeScreen() {
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && UIManagerKnife::Instance(); }, 300));
        game->RunFrames(30);
    }

    void StartPlaying() {
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(game->RunUntil(ReadyToThrow, 120));
    }

    void Press(const std::string& key) {
        game->input().KeyDown(key);
        game->RunFrames(1);
        game->input().KeyUp(key);
        game->RunFrames(1);
    }
};

// Each key on a fresh first stage: two quick throws could meet on the board.
TEST_F(ThrowKeysScenario, SpaceEnterAndThePadsAThrowOneKnifeEach) {
    for (const std::string key : {"space", "return", "enter", "pad a"}) {
        SCOPED_TRACE(key);
        NewRun();
        WaitOnTheHomeScreen();
        StartPlaying();
        game->input().KeyDown(key);
        game->input().KeyDown(key);  // auto-repeat of a held key
        game->RunFrames(20);
        EXPECT_EQ(game->tally().throws(), 1);
        game->input().KeyUp(key);
    }
}

// On the home screen the key presses Play, the screen's default, not the button under the mouse.
TEST_F(ThrowKeysScenario, AThrowKeyDoesNotPressTheButtonUnderTheMouse) {
    RectTransform* shop = UiProbe::Find("Canvas/Home/Home page/Shop");
    ASSERT_NE(shop, nullptr);
    UiProbe::SettleLayout();
    game->input().PointerMove(UiProbe::ViewportCentre(*shop));
    Press("space");
    ASSERT_TRUE(game->RunUntil(ReadyToThrow, 120)) << "Play pressed";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "knifegame") << "the Shop button was clicked by a key";
    EXPECT_EQ(game->tally().throws(), 0);
}

// The pad's B reads as escape: the exit dialog opens, and while it shows nothing throws.
TEST_F(ThrowKeysScenario, BehindTheExitDialogNeitherKeysNorTapsThrow) {
    StartPlaying();
    game->RunFrames(30);
    Press("escape");
    ASSERT_TRUE(UIManagerKnife::Instance()->exitPopUp->activeInHierarchy());
    const int before = game->tally().throws();
    Press("space");
    Press("pad a");
    UiProbe::TapAt(*game, {0.5f, 0.5f});
    game->RunFrames(20);
    EXPECT_EQ(game->tally().throws(), before);
}

// Opened while a knife flies: the lock its arrival lifts must not lift the dialog's with it.
TEST_F(ThrowKeysScenario, TheExitDialogOpenedWhileAKnifeFliesHoldsThrowingUntilAnswered) {
    StartPlaying();
    game->RunFrames(30);
    game->input().KeyDown("space");
    game->RunFrames(1);
    game->input().KeyUp("space");
    Press("escape");
    ASSERT_TRUE(UIManagerKnife::Instance()->exitPopUp->activeInHierarchy());
    const int thrown = game->tally().throws();
    game->RunFrames(40);  // the knife sticks, the next one comes in and its lock runs out
    Press("space");
    game->RunFrames(20);
    EXPECT_EQ(game->tally().throws(), thrown);

    UiProbe::Tap(*game, "Canvas/Exit panel/Exit/Card/No");
    game->RunFrames(40);
    Press("space");
    game->RunFrames(5);
    EXPECT_EQ(game->tally().throws(), thrown + 1) << "answered, the dialog lets go";
}
