/*
 * Presses the pointer at chosen frames and checks that the separate records of a throw agree: the
 * dimmed icons, the remaining knife count, the phases of the knives and the run's tally. SetUp
 * starts the first stage with autoplay off, so throws come from the tests' own taps. Each test
 * then taps, waits for the flights to end and reads a KnifeLedger, which holds meaningful totals
 * only once no knife is in the air.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "engine/ui/Image.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr Vector2 boardTap{0.5f, 0.5f};

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
bool NoKnifeFlies() {
    for (const auto& knife : Manager()->listDynamicKnifeControl)
        if (knife->phase() == DynamicKnifeController::Phase::Flying) return false;
    return true;
}
// Tests for a manager first, so it can be polled before one exists.
bool Playing() { return Manager() && Manager()->GameState() == GameState::Playing; }

// What the stage shows and holds after some taps: the dimmed icons, the knives the count says
// were thrown, and the knives that really left the throw position (stuck, or dropped on a fail).
struct KnifeLedger {
    int dimmedIcons = 0;
    int counted = 0;
    int stuck = 0;
    int dropped = 0;

    static KnifeLedger Read() {
        KnifeLedger ledger;
        const Transform* icons = Screens()->knifeCountUI.get();
        for (int i = 0; i < icons->childCount(); ++i)
            if (icons->GetChild(i)->gameObject()->GetComponent<Image>()->color == Manager()->knifeDisableColor)
                ++ledger.dimmedIcons;
        // knifeCount is what is left to throw: a stage of 7 knives with 5 left counts 2 as thrown.
        ledger.counted = static_cast<int>(Manager()->listDynamicKnifeControl.size()) - Manager()->knifeCount;
        // Held and Flying knives enter neither total, so a throw still in the air leaves the
        // ledger unbalanced.
        for (const auto& knife : Manager()->listDynamicKnifeControl) {
            if (knife->phase() == DynamicKnifeController::Phase::Stuck) ++ledger.stuck;
            if (knife->phase() == DynamicKnifeController::Phase::Dropping) ++ledger.dropped;
        }
        return ledger;
    }
};

std::string Describe(const KnifeLedger& l) {
    return "icons dimmed " + std::to_string(l.dimmedIcons) + ", counted " + std::to_string(l.counted) + ", stuck " +
           std::to_string(l.stuck) + ", dropped " + std::to_string(l.dropped);
}

// Taps on the first stage of the real data, pressed as a finger would.
class FirstStageTaps : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil([] { return Manager() && Screens() && Manager()->listTargetPos.size() < 16; }, 300));
        game->RunFrames(30);
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // Playing state as given.
        ASSERT_TRUE(Playing());
    }

    // Pressed and released within the frame, as a script's tap.
    void Tap() {
        game->input().PointerDown(boardTap);
        game->input().PointerUp(boardTap);
        game->RunFrames(1);
    }

    // Tap already runs one frame, so gap - 1 more put the second press exactly `gap` frames after
    // the first: a gap of 1 adds none, a gap of 20 adds 19. The result of the final wait is not
    // asserted; a knife that never lands shows up as an unbalanced ledger.
    void TapPair(int gap) {
        Tap();
        game->RunFrames(gap - 1);
        Tap();
        game->RunUntil(NoKnifeFlies, 120);
    }

    // Does not demand that both taps throw: a tap the game ignores is fine as long as no record
    // counts it. What fails is disagreement, such as 2 icons dimmed with 1 knife stuck and none
    // dropped.
    void ExpectEveryThrowAccountedFor() {
        const KnifeLedger l = KnifeLedger::Read();
        EXPECT_EQ(l.dimmedIcons, l.counted) << Describe(l);
        EXPECT_EQ(l.counted, l.stuck + l.dropped) << Describe(l);
        EXPECT_EQ(game->tally().throws(), l.counted) << Describe(l);
    }
};

// Two taps `gap` frames apart.
class QuickTaps : public FirstStageTaps, public ::testing::WithParamInterface<int> {};

// Unlike the mid-stage test, this one does not wait for disableTouch to clear, so the taps may
// also fall while throwing is still locked.
TEST_P(QuickTaps, RightAfterPlayEveryDimmedIconIsAKnifeThatLeftTheHand) {
    TapPair(GetParam());
    ExpectEveryThrowAccountedFor();
}

TEST_P(QuickTaps, MidStageEveryDimmedIconIsAKnifeThatLeftTheHand) {
    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 60));
    Tap();
    ASSERT_TRUE(game->RunUntil([] { return KnifeLedger::Read().stuck == 1; }, 120));
    game->RunFrames(40);  // the target turns the first knife away from the landing point
    // Were touch locked here, the pair could be ignored and the ledger would balance without
    // testing two quick throws.
    ASSERT_FALSE(Manager()->disableTouch);
    TapPair(GetParam());
    ExpectEveryThrowAccountedFor();
}

// The exit dialog's No unlocks throwing at once, even with a knife in the air.
TEST_F(FirstStageTaps, ExitDialogsNoWhileAKnifeFliesNeverThrowsThatKnifeAgain) {
    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 60));
    // Held from before the tap, so the later checks follow this very knife even if the manager
    // moves on to another.
    Ref<DynamicKnifeController> knife = Manager()->currentDynamicKnifeControl;
    game->input().PointerDown(boardTap);
    game->input().PointerUp(boardTap);
    // Escape goes down in the same frame as the tap, so the dialog's button can be pressed while
    // the knife is still on its way.
    game->input().KeyDown("escape");
    game->RunFrames(1);
    game->input().KeyUp("escape");
    ASSERT_EQ(knife->phase(), DynamicKnifeController::Phase::Flying);
    UiProbe::Tap(*game, "Canvas/Exit panel/Exit/Card/No");
    ASSERT_FALSE(Manager()->disableTouch);
    ASSERT_EQ(knife->phase(), DynamicKnifeController::Phase::Flying) << "still in the air";

    game->input().PointerDown(boardTap);
    game->input().PointerUp(boardTap);
    game->RunFrames(1);
    game->RunUntil([&] { return knife->phase() != DynamicKnifeController::Phase::Flying; }, 60);
    // Leaves time for a throw made by the second tap to end as well before the ledger is read.
    game->RunFrames(30);
    const KnifeLedger l = KnifeLedger::Read();
    EXPECT_EQ(l.dimmedIcons, l.stuck + l.dropped) << Describe(l);
    EXPECT_EQ(l.counted, l.stuck + l.dropped) << Describe(l);
}

// Range excludes its end, so the gaps run from 1 to 20 frames, up to a third of a second at 60
// fps.
INSTANTIATE_TEST_SUITE_P(FramesApart, QuickTaps, ::testing::Range(1, 21));

}  // namespace
