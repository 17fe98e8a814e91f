#include <gtest/gtest.h>

#include <memory>

#include "content/AutoPlayer.h"
#include "content/RunTally.h"
#include "game/board/DynamicKnifeController.h"
#include "game/flow/GameManagerKnife.h"
#include "tests/scenarios/GameScenario.h"

namespace {
constexpr int framesPerSecond = 60;

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

bool KnifeReady() {
    return Manager() && Manager()->GameState() == GameState::Playing && !Manager()->disableTouch &&
           Manager()->currentDynamicKnifeControl &&
           Manager()->currentDynamicKnifeControl->phase() == DynamicKnifeController::Phase::Held;
}

// The real scene with a first stage whose rim is all stage-start knives: no landing point is
// ever free.
SceneData CrowdedFirstStage(SceneData data) {
    NormalStateConfig& first = data.normalStates.front();
    first.StaticKnifeFrequency = 1;
    first.minStaticKnifeNumber = 16;
    first.maxStaticKnifeNumber = 17;
    first.CoinFrequency = first.ObstacleFrequency = 0;
    return data;
}
}  // namespace

// The built-in player on a board that never clears holds out for its patience, then throws
// anyway; the failed attempt restarts and the run goes on.
class AutoPlayerOnACrowdedBoard : public GameScenario {};

TEST_F(AutoPlayerOnACrowdedBoard, ThrowsAfterABoundedWaitAndKeepsPlaying) {
    game.reset();
    game = std::make_unique<HeadlessGame>(folder, CrowdedFirstStage(RealSceneData()), true, 7, screen);
    ASSERT_TRUE(game->RunUntil(KnifeReady, 10 * framesPerSecond));

    const int patience = static_cast<int>(AutoPlayer::patienceSeconds * framesPerSecond);
    int waited = 0;
    while (game->tally().throws() == 0 && waited <= 2 * patience + 1) {
        game->RunFrames(1);
        ++waited;
    }
    EXPECT_EQ(game->tally().throws(), 1) << "thrown after " << waited << " frames";
    EXPECT_GE(waited, patience - 1) << "it waited for a clear landing point first";

    // Every attempt fails on this board; the player restarts and throws again.
    ASSERT_TRUE(game->RunUntil([&] { return game->tally().fails() >= 3; }, 3 * (2 * patience + 10 * framesPerSecond)));
    EXPECT_GE(game->tally().throws(), 3);
}
