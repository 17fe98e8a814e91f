/*
 * Drives headless runs with key presses and checks which button, if any, a default key reaches on
 * each screen. The fixture starts on the home screen with autoplay off, and its helpers step on to
 * play, the continue offer and the game-over screen, each running frames until a state or a panel
 * shows. DefaultKey repeats its three tests for every key in the list, while two plain tests deal
 * with a covered button and with a key held across a change of screen. The managers are looked up
 * again on each call, because a restart replaces the screens' instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "support/CaseName.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::StateManager;

namespace {
constexpr int framesPerSecond = 60;
constexpr Vector2 boardTap{0.5f, 0.5f};
const char* const defaultKeys[] = {"return", "enter", "space", "pad a"};

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }
// InState has already found a manager by the time the right side runs, so this needs no null test
// of its own.
bool ReadyToThrow() { return InState(GameState::Playing) && !Manager()->disableTouch; }
}  // namespace

// Every screen has a button that Enter and Space press, as a keyboard player expects: Play on
// the home screen, CONTINUE on the continue offer, Restart on the game-over screen.
class DefaultButtonScenario : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        WaitForTheHomeScreen();
    }

    // Takes two frames, one with the key down and one after its release, so that the game sees
    // each change in an update of its own.
    void Press(const std::string& key) {
        game->input().KeyDown(key);
        game->RunFrames(1);
        game->input().KeyUp(key);
        game->RunFrames(1);
    }

    void StartPlaying(const std::string& key) {
        Press(key);
        ASSERT_TRUE(game->RunUntil(ReadyToThrow, 120)) << "the key pressed Play";
    }

    void OpenOffer() {
        Press("o");
        ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(20);  // the buttons settle
    }

    // The condition does the throwing as well as the checking, for at most 20 * 60 = 1200 frames.
    // The GameOver state comes before its buttons, so Restart is waited for separately.
    void ReachGameOverScreen() {
        const bool over = game->RunUntil(
            [&] {  // throwing every frame soon hits the knife stuck before
                game->input().PointerDown(boardTap);
                game->input().PointerUp(boardTap);
                return InState(GameState::GameOver);
            },
            20 * framesPerSecond);
        ASSERT_TRUE(over);
        ASSERT_TRUE(game->RunUntil([] { return Screens()->restartBtn->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(30);
    }
};

class DefaultKey : public DefaultButtonScenario, public ::testing::WithParamInterface<const char*> {
protected:
    using DefaultButtonScenario::Press;
    // Declaring Press here hides the base's version by name; the using line above keeps
    // Press("space") callable beside it.
    void Press() { Press(GetParam()); }
    void StartPlaying() { DefaultButtonScenario::StartPlaying(GetParam()); }
};

TEST_P(DefaultKey, HomeScreensKeyPressesPlayWithoutThrowing) {
    StartPlaying();
    // A full second, so that a throw set off late by the starting press would be in the tally too.
    game->RunFrames(framesPerSecond);
    EXPECT_EQ(game->tally().throws(), 0) << "the press that started the stage threw nothing";
    EXPECT_FALSE(Screens()->HomeScreenUI->activeInHierarchy());

    Press();
    game->RunFrames(framesPerSecond);
    EXPECT_EQ(game->tally().throws(), 1) << "during play the key throws";
}

TEST_P(DefaultKey, ContinueOffersKeyTakesTheOffer) {
    StartPlaying();
    // Read before the throw: the throw takes one knife and the offer gives one back, so 7 goes to
    // 6 and ends at 7 again.
    const int knives = Manager()->knifeCount;
    Press("space");
    game->RunFrames(framesPerSecond);
    OpenOffer();
    Press();
    EXPECT_TRUE(InState(GameState::Playing));
    EXPECT_EQ(Manager()->knifeCount, knives) << "one knife given back";
    EXPECT_FALSE(Screens()->reviveUI->activeInHierarchy());
}

TEST_P(DefaultKey, GameOverScreensKeyRestarts) {
    StartPlaying();
    ReachGameOverScreen();
    // The restart builds new screens, so a changed id tells the new stage from the one that just
    // ended.
    const uint64_t over = Screens()->GetInstanceID();
    Press();
    ASSERT_TRUE(
        game->RunUntil([&] { return Screens()->GetInstanceID() != over && ReadyToThrow(); }, 3 * framesPerSecond))
        << "a new stage started without the Play button";
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
}

// gtest takes only letters, digits and underscores in a case name and "pad a" has a space, so the
// keys go through CaseName.
INSTANTIATE_TEST_SUITE_P(Keys, DefaultKey, ::testing::ValuesIn(defaultKeys),
                         [](const auto& tested) { return CaseName(tested.index, tested.param); });

// A default button covered by another panel is not pressed through it.
TEST_F(DefaultButtonScenario, CoveredPlayIsNotPressed) {
    UiProbe::Tap(*game, "Canvas/Home/Home page/Settings");
    game->RunFrames(framesPerSecond);
    Press("return");
    game->RunFrames(framesPerSecond / 2);
    EXPECT_TRUE(InState(GameState::Prepare)) << "under the settings page";

    // Settings is closed first, so that only the exit dialog lies over Play in the second half.
    UiProbe::Tap(*game, "Canvas/Home/Settings/Card/Back");
    game->RunFrames(framesPerSecond);
    Press("escape");
    game->RunFrames(framesPerSecond);
    Press("return");
    game->RunFrames(framesPerSecond / 2);
    EXPECT_TRUE(InState(GameState::Prepare)) << "under the exit dialog";
}

// A key already held when a screen comes up does not press its button when let go.
TEST_F(DefaultButtonScenario, KeyHeldFromBeforeTheScreenDoesNotPressIt) {
    StartPlaying("return");
    // Pressed before OpenOffer on purpose: the release is then the only change of this key that
    // the offer sees.
    game->input().KeyDown("space");  // throws, and is still held when the offer shows
    game->RunFrames(1);
    OpenOffer();
    game->input().KeyUp("space");
    game->RunFrames(2);
    EXPECT_TRUE(InState(GameState::Revive));
}
