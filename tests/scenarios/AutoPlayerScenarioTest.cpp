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

// A first stage of seven knives and six apples with nothing to block a throw: any moment is safe,
// so only going for the apples bursts most of them.
SceneData ApplesOnlyFirstStage(SceneData data) {
    NormalStateConfig& first = data.normalStates.front();
    first.MinKnifeNumber = first.MaxKnifeNumber = 7;
    first.CoinFrequency = 1;
    first.minCoinNumber = first.maxCoinNumber = 6;
    first.StaticKnifeFrequency = first.ObstacleFrequency = 0;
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

// Played like a person, the built-in player's presses wander with its timing error, and the
// same seed replays the same run.
class AutoPlayerWithHumanTiming : public GameScenario {
protected:
    std::vector<int> Play(float timingError, uint32_t seed) {
        game.reset();
        run.reset();
        std::filesystem::remove_all(folder);
        GameRunSettings settings;
        settings.dataFolder = folder;
        settings.withAutoPlayer = true;
        settings.autoPlayerTimingError = timingError;
        settings.seed = seed;
        run.reset();
        run = std::make_unique<GameRun>(settings, RealSceneData());
        for (int frame = 0; frame < 60 * 90 && run->tally().stages() < 6; ++frame) run->RunFrame();
        return {run->tally().stages(), run->tally().throws(), run->tally().fails(),
                static_cast<int>(Time::frameCount())};
    }
    void TearDown() override {
        run.reset();
        GameScenario::TearDown();
    }
    std::unique_ptr<GameRun> run;
};

TEST_F(AutoPlayerWithHumanTiming, GoesForTheApplesItCanReachSafely) {
    game.reset();
    GameRunSettings settings;
    settings.dataFolder = folder;
    settings.withAutoPlayer = true;
    settings.autoPlayerTimingError = 0.02f;
    settings.seed = 7;
    run = std::make_unique<GameRun>(settings, ApplesOnlyFirstStage(RealSceneData()));
    for (int frame = 0; frame < 60 * 60 && run->tally().stages() < 1; ++frame) run->RunFrame();
    ASSERT_EQ(run->tally().stages(), 1);
    EXPECT_GE(run->tally().coinsWon(), 5) << "of the six apples";
}

TEST_F(AutoPlayerWithHumanTiming, ReplaysPerSeedAndMissesMoreTheWorseItsTiming) {
    const std::vector<int> steady = Play(0, 7);
    EXPECT_EQ(steady[0], 6) << "without a timing error the first stages are easy";
    EXPECT_EQ(Play(0.034f, 7), Play(0.034f, 7));
    EXPECT_NE(Play(0.034f, 7), Play(0.034f, 8));
    const std::vector<int> clumsy = Play(0.25f, 7);
    EXPECT_GT(clumsy[2], steady[2]) << "a quarter of a second off misses far more often";
}
