/*
 * Plays whole headless runs and checks how one stage leads to the next, to a boss or to game over,
 * and what survives a new run. Autoplay carries a run to the stage a test needs; the test then
 * switches it off to hold the game still or to throw by itself. Progress is read from three places
 * that have to agree: the run's tally, the live managers and the saved preferences. Waits are
 * counted in frames, so a run that stalls fails at its limit instead of hanging.
 */
#include <gtest/gtest.h>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::StateManager;

namespace {
// Looked up afresh on every call, because a stage change can replace the manager and a kept
// pointer would then outlive it.
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

// The null check on the manager comes first, so this can be polled while a scene is being
// replaced.
bool PlayingStage(int stage) {
    return Manager() && Manager()->GameState() == GameState::Playing &&
           StateManager::Instance()->CurrentState() == stage;
}
}  // namespace

// Stage flow over whole runs.
class KnifeGameScenario : public GameScenario {
protected:
    // The count is the run's total, not a number of further stages: after 2 are done, asking for 3
    // waits for one more. The frame limit grows with it, 8000 frames for 2 stages.
    bool PlayUntilStagesDone(int stages) {
        return game->RunUntil([&] { return game->tally().stages() >= stages; }, 4000 * stages);
    }
};

TEST_F(KnifeGameScenario, FirstStageWaitsForPlayAndACompletedStageStartsTheNextByItself) {
    game->autoplay = false;
    game->RunFrames(120);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->GameState(), GameState::Prepare);
    EXPECT_TRUE(UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy());

    game->autoplay = true;
    ASSERT_TRUE(PlayUntilStagesDone(1));
    game->autoplay = false;  // nobody presses Play from here on
    // The id is copied as a number so that it can still be compared once the finished manager is
    // gone; a different id shows that stage 2 runs under a new one.
    const uint64_t finishedManager = Manager()->GetInstanceID();
    ASSERT_TRUE(game->RunUntil(
        [&] { return Manager() && Manager()->GetInstanceID() != finishedManager && PlayingStage(2); }, 600));
    EXPECT_TRUE(GameManagerKnife::IsRestart());
    EXPECT_FALSE(UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy());
    EXPECT_TRUE(UIManagerKnife::Instance()->gameplayUI->activeInHierarchy());
    EXPECT_EQ(UIManagerKnife::Instance()->stateTxt->text, "Stage 2");
}

// Taps every frame on a turning board: a knife soon meets one already stuck.
TEST_F(KnifeGameScenario, FailedThrowEndsInGameOverWithProgressResetAndHighestStageKept) {
    ASSERT_TRUE(PlayUntilStagesDone(2));
    ASSERT_TRUE(game->RunUntil([] { return PlayingStage(3); }, 600));
    game->autoplay = false;
    // Press and release both happen between two frames, and the state is tested right after, so
    // throwing stops as soon as the game is over.
    const bool over = game->RunUntil(
        [&] {
            game->input().PointerDown({0.5f, 0.5f});
            game->input().PointerUp({0.5f, 0.5f});
            return Manager()->GameState() == GameState::GameOver;
        },
        1200);
    ASSERT_TRUE(over);
    // Progress stands at 0 until the restart below enters stage 1, while the highest stage stays
    // at 3 both in memory and in the preferences.
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 0);
    EXPECT_EQ(StateManager::Instance()->HighestState(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("HIGHESTSTATE"), 3);
    EXPECT_TRUE(GameManagerKnife::IsRestart());
    // Half a second is 30 frames at 60 a second, so 40 leaves ten to spare.
    game->RunFrames(40);  // the screen follows half a second later
    EXPECT_TRUE(UIManagerKnife::Instance()->gameOverUI->activeInHierarchy());
    EXPECT_EQ(UIManagerKnife::Instance()->highestStateTxt->text, "3");
    EXPECT_EQ(game->tally().fails(), 1);

    // Restart resumes from the saved point: stage 1, no boss beaten yet.
    game->autoplay = true;
    ASSERT_TRUE(game->RunUntil([] { return PlayingStage(1); }, 600));
}

TEST_F(KnifeGameScenario, BossStageFollowsItsNormalStageAndMovesTheSavedPoint) {
    // The boss shares the number of the normal stage before it. If this were 5, stage 5 would be
    // played first and then the boss, still as stage 5 and with 5 stages in the tally.
    const int firstBoss = RealSceneData().bossStates.front().FinishedState;
    ASSERT_TRUE(PlayUntilStagesDone(firstBoss));
    ASSERT_TRUE(game->RunUntil(
        [] { return Manager() && Manager()->GameState() == GameState::Playing && Manager()->IsBossState(); }, 600));
    EXPECT_EQ(StateManager::Instance()->CurrentState(), firstBoss);
    EXPECT_EQ(game->tally().stages(), firstBoss);

    // Beating the boss counts as a stage too, so one more in the tally is the boss itself.
    ASSERT_TRUE(PlayUntilStagesDone(firstBoss + 1));
    EXPECT_EQ(game->tally().bosses(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("STATE_SAVED_POINT"), firstBoss + 1);
    // The next boss is now the second entry, so the scene data must list at least two; at() throws
    // otherwise.
    EXPECT_EQ(PlayerPrefs::GetInt("BOSS_SAVED_STATE"), RealSceneData().bossStates.at(1).FinishedState);
    ASSERT_TRUE(game->RunUntil([&] { return PlayingStage(firstBoss + 1); }, 600));
    EXPECT_FALSE(Manager()->IsBossState());
}

TEST_F(KnifeGameScenario, CoinsAndHighestStagePersistAcrossANewRun) {
    // Four stages at least, and on until an apple has paid.
    ASSERT_TRUE(
        game->RunUntil([&] { return game->tally().stages() >= 4 && CoinManager::Instance()->Coins() > 0; }, 4000 * 8));
    // Both values are read before NewRun, which destroys the game that holds them.
    const int coins = CoinManager::Instance()->Coins();
    const int highest = StateManager::Instance()->HighestState();
    ASSERT_GE(highest, 4);

    NewRun();
    game->autoplay = false;
    game->RunFrames(60);
    ASSERT_NE(CoinManager::Instance(), nullptr);
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);
    EXPECT_EQ(StateManager::Instance()->HighestState(), highest);
    // A new run starts again from the saved point, on the home screen.
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
    EXPECT_EQ(Manager()->GameState(), GameState::Prepare);
}
