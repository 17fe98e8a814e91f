/*
 * Plays real throws in the loaded play scene: pointer input goes in, frames run, and the knife
 * count, touch lock, knife positions and game state are read back. A stage begins locked, so a
 * test starts it, waits for the lock to open, taps and then runs a frame for the tap to be
 * noticed. The count falls when a knife is thrown, but the outcome comes frames later, when the
 * knife sticks or hits something, so those tests loop until the state leaves Playing.
 */
#include <algorithm>

#include "tests/game/PlaySceneWorld.h"

namespace {
class GameManagerKnifeThrowTest : public PlaySceneWorld {
protected:
    // A stage of `knives` knives that starts by itself (as after a completed stage).
    void StartStage(int knives = 3) {
        // The rows must be set before Load(), which copies them into the new manager.
        // RestartTrue() is called on the manager standing before the load, and Load() then points
        // `manager` at another one, so knives and other parts have to be fetched after this method
        // returns.
        normalRows = {NormalRow(0, 1, 100, knives)};
        SkipFirstStart();
        manager->RestartTrue();
        Load();
    }

    // Down and up arrive with no frame between them; the caller runs the frame that sees the tap.
    void Tap() {
        input->PointerDown({0.5f, 0.5f});
        input->PointerUp({0.5f, 0.5f});
    }

    // Gives up silently after `maxFrames`, so a test that depends on the open lock has to assert
    // it.
    void WaitForTouch(int maxFrames = 60) {
        for (int i = 0; i < maxFrames && manager->disableTouch; ++i) engine->RunFrame();
    }

    int Throws() const {
        const auto record = audio->Record();
        return static_cast<int>(
            std::count_if(record.begin(), record.end(), [](const PlayRecord& p) { return p.clipName == "effect"; }));
    }

    // Judges by height alone: an active knife more than 0.01 above the waiting position counts,
    // and the margin keeps a knife resting at that position out. Empty entries in the list are
    // skipped.
    int Flying() const {
        int flying = 0;
        for (const auto& knife : manager->listDynamicKnifeControl)
            if (knife && knife->gameObject()->activeSelf() &&
                knife->transform()->position().y > manager->knifePosition.y + 0.01f)
                ++flying;
        return flying;
    }
};

TEST_F(GameManagerKnifeThrowTest, TwoTapsInOneFrameThrowOneKnife) {
    StartStage();
    ASSERT_EQ(manager->GameState(), GameState::Playing);
    ASSERT_EQ(manager->knifeCount, 3);
    WaitForTouch();
    // Taken before the taps, so the test still holds the thrown knife whatever the manager makes
    // current afterwards. Knives go from the end of the list: with three, the first throw uses
    // index 2, which is also the count left after it.
    Ref<DynamicKnifeController> waiting = manager->currentDynamicKnifeControl;
    Tap();
    Tap();
    RunFrames(1);
    EXPECT_EQ(manager->knifeCount, 2);
    EXPECT_TRUE(manager->disableTouch);
    EXPECT_EQ(waiting, manager->listDynamicKnifeControl[2]) << "the knife created last goes first";
    EXPECT_GT(waiting->transform()->position().y, manager->knifePosition.y) << "it is on its way up";
    EXPECT_EQ(Flying(), 1);
}

TEST_F(GameManagerKnifeThrowTest, TapDuringTheLockIsIgnored) {
    StartStage();
    ASSERT_TRUE(manager->disableTouch) << "a prepared stage starts locked";
    Tap();
    RunFrames(1);
    EXPECT_EQ(manager->knifeCount, 3);

    WaitForTouch();
    Tap();
    RunFrames(1);
    ASSERT_EQ(manager->knifeCount, 2);
    Tap();
    RunFrames(1);
    EXPECT_EQ(manager->knifeCount, 2) << "the throw's own lock holds until the knife sticks";
}

TEST_F(GameManagerKnifeThrowTest, HeldPointerThrowsOnlyOnItsFirstFrame) {
    StartStage();
    WaitForTouch();
    input->PointerDown({0.5f, 0.5f});
    RunFrames(1);
    ASSERT_EQ(manager->knifeCount, 2);
    // The lock from the throw has to open first; otherwise it would block a second throw by itself
    // and the check would say nothing about the held pointer.
    WaitForTouch();
    RunFrames(3);
    EXPECT_EQ(manager->knifeCount, 2) << "a held pointer is no new tap";
    input->PointerUp({0.5f, 0.5f});
}

TEST_F(GameManagerKnifeThrowTest, ThreeAcceptedTapsUseUpTheStageAndFinishIt) {
    StartStage();
    std::vector<GameState> announced;
    // Subscribed after the stage has started, so its change to Playing is not in the list and
    // FinishState has to be the only entry.
    GameManagerKnife::GameStateChanged.Subscribe([&](GameState s) { announced.push_back(s); });
    for (int knife = 0; knife < 3; ++knife) {
        WaitForTouch();
        ASSERT_FALSE(manager->disableTouch) << "knife " << knife;
        Tap();
        RunFrames(1);
    }
    EXPECT_EQ(manager->knifeCount, 0);
    EXPECT_TRUE(manager->IsOutOfKnifeCount());
    // The count is already 0 here, yet the stage is still Playing until the last knife lands. The
    // frame limit keeps a knife that never lands from hanging the test.
    for (int i = 0; i < 60 && manager->GameState() == GameState::Playing; ++i) engine->RunFrame();
    EXPECT_EQ(announced, std::vector<GameState>{GameState::FinishState}) << "the last knife stuck";

    Tap();
    RunFrames(1);
    EXPECT_EQ(manager->knifeCount, 0) << "no fourth throw";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hud->knifeCountUI->GetChild(i)->gameObject()->GetComponent<Image>()->color,
                  manager->knifeDisableColor)
            << "icon " << i << " dimmed";
}

TEST_F(GameManagerKnifeThrowTest, ContinueAfterAFailedThrowBringsBackTheFailedKnife) {
    StartStage(2);
    // Stands in the knife's way below the target, so the throw fails.
    CreateBlocker({0, -1}, {1, 0.5f});
    WaitForTouch();
    Ref<DynamicKnifeController> failed = manager->currentDynamicKnifeControl;
    const Vector2 spawn = failed->originalPos;
    Tap();
    for (int i = 0; i < 300 && manager->GameState() == GameState::Playing; ++i) engine->RunFrame();
    ASSERT_EQ(manager->GameState(), GameState::GameOver);
    ASSERT_EQ(manager->knifeCount, 1);
    ASSERT_FALSE(failed->gameObject()->activeSelf()) << "parked below the screen";

    // Continuing gives back the knife that failed: the count goes from 1 to 2, and the current
    // knife is again the one at index count - 1 = 1.
    manager->SetContinueGame();
    EXPECT_EQ(manager->GameState(), GameState::Playing);
    EXPECT_EQ(manager->knifeCount, 2);
    EXPECT_EQ(manager->currentDynamicKnifeControl, manager->listDynamicKnifeControl[1]);
    EXPECT_EQ(manager->currentDynamicKnifeControl, failed);
    EXPECT_TRUE(failed->gameObject()->activeSelf());
    Vector3 first = failed->transform()->position();
    EXPECT_LT(first.y, manager->knifePosition.y) << "it starts from its parking spot";
    // No frame has run since SetContinueGame(), so the call itself takes the first step of the
    // move: 0.02 of the 0.1 set as knifeDelayTime, or one fifth of the way. From -10 to -5 that
    // would be -9.
    EXPECT_NEAR(Vector2(first).y, spawn.y + (manager->knifePosition.y - spawn.y) * (0.02f / 0.1f), 1e-3f);
    RunFrames(6);
    EXPECT_NEAR(failed->transform()->position().y, manager->knifePosition.y, 1e-4f) << "the full move into place";
}

// The continue offer taken before any throw has nothing to give back (and must not reach past
// the pool): the count stays and the waiting knife is the one brought up.
TEST_F(GameManagerKnifeThrowTest, ContinueBeforeAnyThrowKeepsTheCount) {
    StartStage(2);
    WaitForTouch();
    Ref<DynamicKnifeController> waiting = manager->currentDynamicKnifeControl;
    manager->Revive();
    manager->SetContinueGame();
    EXPECT_EQ(manager->GameState(), GameState::Playing);
    EXPECT_EQ(manager->knifeCount, 2);
    EXPECT_EQ(manager->currentDynamicKnifeControl, waiting);
    // The stage must remain playable after the offer: once the lock is open, a tap takes the count
    // from 2 to 1 as usual.
    WaitForTouch();
    Tap();
    RunFrames(1);
    EXPECT_EQ(manager->knifeCount, 1);
}

}  // namespace
