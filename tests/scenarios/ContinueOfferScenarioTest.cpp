#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr int framesPerSecond = 60;
constexpr Vector2 boardTap{0.5f, 0.5f};
constexpr const char* continuePath = "Canvas/Gameplay/Continue/Continue";

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }
Button* ButtonAt(const char* path) { return UiProbe::Find(path)->gameObject()->GetComponent<Button>(); }

// The first stage of the real data has no stage-start knives or obstacles: with its only
// stuck knife given back, every spot of the rim is free.
class ContinueOffer : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        WaitForTheHomeScreen();
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Playing) && !Manager()->disableTouch; }, 120));
        game->RunFrames(30);
        knives = Manager()->knifeCount;
    }

    void PressO() {
        game->input().KeyDown("o");
        game->RunFrames(1);
        game->input().KeyUp("o");
    }

    void PressEscape() {
        game->input().KeyDown("escape");
        game->RunFrames(1);
        game->input().KeyUp("escape");
    }

    void OpenOffer() {
        PressO();
        ASSERT_TRUE(InState(GameState::Revive));
        ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(20);  // the buttons settle
    }

    // Throws every frame until a knife fails (it soon hits one stuck before) and drops.
    bool DropAKnife() {
        return game->RunUntil(
            [&] {
                game->input().PointerDown(boardTap);
                game->input().PointerUp(boardTap);
                return Manager()->currentDynamicKnifeControl->phase() == DynamicKnifeController::Phase::Dropping;
            },
            20 * framesPerSecond);
    }

    // Throws the waiting knife and runs until it has stuck (the next knife unlocked) or failed.
    Ref<DynamicKnifeController> ThrowAndSettle() {
        Ref<DynamicKnifeController> thrown = Manager()->currentDynamicKnifeControl;
        const int before = Manager()->knifeCount;
        UiProbe::TapAt(*game, boardTap);
        EXPECT_EQ(Manager()->knifeCount, before - 1) << "the tap threw";
        game->RunUntil([&] { return !InState(GameState::Playing) || !Manager()->disableTouch; }, 2 * framesPerSecond);
        return thrown;
    }

    // Stuck in the target, clear of every other blocking item on it.
    static bool StuckOnAFreeSpot(const DynamicKnifeController& knife) {
        const Transform* target = Manager()->targetControl->transform();
        if (knife.transform()->parent() != target) return false;
        const Vector3 at = knife.transform()->position();
        for (int i = 0; i < target->childCount(); ++i) {
            const GameObject* item = target->GetChild(i)->gameObject();
            if (item == knife.gameObject() || !item->CompareTag("Finish")) continue;
            const Vector3 other = item->transform()->position();
            if (std::hypot(other.x - at.x, other.y - at.y) < 0.3f) return false;
        }
        return true;
    }

    int knives = 0;
};

// Presses CONTINUE while the game-over path has begun and the panel still shows: it does
// not answer, and looks disabled.
void ExpectOfferOutOfReach(HeadlessGame& game) {
    ASSERT_TRUE(Screens()->reviveUI->activeInHierarchy()) << "the panel still shows";
    const Button* button = ButtonAt(continuePath);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->CurrentTint(), button->disabledColor);
    const int knives = Manager()->knifeCount;
    UiProbe::Tap(game, continuePath);
    EXPECT_TRUE(InState(GameState::GameOver));
    EXPECT_EQ(Manager()->knifeCount, knives);
    ASSERT_TRUE(game.RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, framesPerSecond));
    game.RunFrames(framesPerSecond);
    EXPECT_TRUE(InState(GameState::GameOver)) << "no game resumed under the game-over screen";
}

TEST_F(ContinueOffer, RunOutCountdownLeavesTheOfferShownButOutOfReach) {
    OpenOffer();
    EXPECT_TRUE(ButtonAt(continuePath)->interactable);
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, 6 * framesPerSecond));
    ExpectOfferOutOfReach(*game);
}

// The countdown never holds, so the back key leaves the exit dialog shut while the offer
// stands, from the change to Revive on; the countdown runs out on time.
TEST_F(ContinueOffer, EscapeLeavesTheExitDialogShutWhileTheOfferStands) {
    const GameObject* dialog = Screens()->exitPopUp.get();
    PressO();
    ASSERT_TRUE(InState(GameState::Revive));
    PressEscape();
    EXPECT_FALSE(dialog->activeSelf()) << "before the panel shows";
    ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
    const uint64_t shownAt = game->engine().time.frameCount;
    PressEscape();
    EXPECT_FALSE(dialog->activeSelf()) << "while the panel shows";
    EXPECT_FALSE(Manager()->disableTouch);

    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, 6 * framesPerSecond));
    const auto frames = static_cast<int>(game->engine().time.frameCount - shownAt);
    EXPECT_NEAR(frames, 5 * framesPerSecond, 3) << "five seconds after the panel showed";
}

// An offer that comes while the exit dialog waits is not left under it: the dialog is answered
// No, and the countdown runs out on time.
TEST_F(ContinueOffer, OfferComingWhileTheExitDialogWaitsClosesTheDialog) {
    PressEscape();
    const GameObject* dialog = Screens()->exitPopUp.get();
    ASSERT_TRUE(dialog->activeSelf());
    PressO();
    ASSERT_TRUE(InState(GameState::Revive));
    ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
    const uint64_t shownAt = game->engine().time.frameCount;
    game->RunFrames(framesPerSecond / 2);
    EXPECT_FALSE(dialog->activeSelf()) << "closed";
    EXPECT_FALSE(Manager()->disableTouch) << "as No leaves it";
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, 6 * framesPerSecond));
    EXPECT_NEAR(static_cast<int>(game->engine().time.frameCount - shownAt), 5 * framesPerSecond, 3);
}

// A failed knife that leaves the screen while the offer shows starts the game-over path too.
TEST_F(ContinueOffer, GameOverFromAFailedKnifeUnderTheOfferLeavesItOutOfReach) {
    ASSERT_TRUE(DropAKnife());
    OpenOffer();
    ASSERT_TRUE(InState(GameState::Revive)) << "the knife is still falling";
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, 3 * framesPerSecond));
    ExpectOfferOutOfReach(*game);
}

// The knife leaves the screen before the offer shows: the offer comes up already out of reach.
TEST_F(ContinueOffer, OfferOpeningAfterTheGameEndedIsOutOfReach) {
    ASSERT_TRUE(DropAKnife());
    const DynamicKnifeController* failed = Manager()->currentDynamicKnifeControl.get();
    ASSERT_TRUE(
        game->RunUntil([&] { return Camera::main()->WorldToViewportPoint(failed->transform()->position()).y < 0.05f; },
                       3 * framesPerSecond));
    PressO();
    ASSERT_TRUE(InState(GameState::Revive));
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::GameOver); }, framesPerSecond / 3));
    ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, framesPerSecond));
    game->RunFrames(2);
    ExpectOfferOutOfReach(*game);
}

// The offer taken while the failed knife is still falling: that knife comes back and is
// thrown like any other.
TEST_F(ContinueOffer, ContinueBeforeTheFailedKnifeLeftTheScreenBringsItBackThrowable) {
    ASSERT_TRUE(DropAKnife());
    Ref<DynamicKnifeController> failed = Manager()->currentDynamicKnifeControl;
    OpenOffer();
    ASSERT_TRUE(InState(GameState::Revive)) << "the knife is still falling";
    UiProbe::Tap(*game, continuePath);
    ASSERT_TRUE(InState(GameState::Playing));
    EXPECT_EQ(Manager()->currentDynamicKnifeControl, failed);

    game->RunFrames(3 * framesPerSecond);
    EXPECT_TRUE(InState(GameState::Playing)) << "no game over from the knife given back";
    EXPECT_EQ(game->tally().fails(), 0);
    EXPECT_TRUE(failed->gameObject()->activeInHierarchy());
    EXPECT_EQ(failed->phase(), DynamicKnifeController::Phase::Held);
    EXPECT_NEAR(failed->transform()->position().y, Manager()->knifePosition.y, 1e-3f) << "waiting to be thrown";
}

class ContinueAfterAStuckKnife : public ContinueOffer, public ::testing::WithParamInterface<int> {};

// Continuing gives the knife stuck last back; whenever the player throws it, it flies and sticks.
TEST_P(ContinueAfterAStuckKnife, ReturnedKnifeIsThrownNormallyAtAnyDelay) {
    const int delay = GetParam();
    Ref<DynamicKnifeController> first = ThrowAndSettle();
    ASSERT_TRUE(StuckOnAFreeSpot(*first));
    ASSERT_EQ(Manager()->knifeCount, knives - 1);

    OpenOffer();
    UiProbe::Tap(*game, continuePath);
    ASSERT_TRUE(InState(GameState::Playing));
    ASSERT_EQ(Manager()->knifeCount, knives);
    EXPECT_EQ(Manager()->currentDynamicKnifeControl, first) << "the knife stuck last comes back";
    EXPECT_NE(first->transform()->parent(), Manager()->targetControl->transform()) << "it left the target";

    game->RunFrames(delay);
    Ref<DynamicKnifeController> returned = ThrowAndSettle();
    EXPECT_EQ(returned, first);
    EXPECT_TRUE(InState(GameState::Playing));
    EXPECT_EQ(game->tally().fails(), 0);
    EXPECT_EQ(Manager()->knifeCount, knives - 1);
    EXPECT_TRUE(StuckOnAFreeSpot(*returned)) << "thrown " << delay << " frames after the continue";
}

INSTANTIATE_TEST_SUITE_P(FramesAfterContinue, ContinueAfterAStuckKnife, ::testing::Values(3, 30, 80, 200));

}  // namespace
