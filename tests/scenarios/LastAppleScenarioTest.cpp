#include <gtest/gtest.h>

#include <memory>

#include "content/RunTally.h"
#include "engine/platform/InputModule.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::CoinManager;

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

bool OnHomeScreen() {
    return Manager() && UIManagerKnife::Instance() && Manager()->GameState() == GameState::Prepare &&
           UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy();
}

// The real scene with a first stage of one knife and an apple on every rim point, on a target
// that rests at angle 0 (neither turning direction set): whenever it is thrown, the stage's
// only (so last) knife lands in the apple at the bottom of the target.
SceneData OneKnifeAmongApples(SceneData data) {
    NormalStateConfig& first = data.normalStates.front();
    first.clockVise = first.antiClockVise = false;
    first.MinKnifeNumber = first.MaxKnifeNumber = 1;
    first.CoinFrequency = 1;
    first.minCoinNumber = 16;
    first.maxCoinNumber = 17;
    first.StaticKnifeFrequency = first.ObstacleFrequency = 0;
    return data;
}
}  // namespace

// The same last throw released at six consecutive frames: one of every six frames at 60 fps
// has no 50 Hz physics step, so between them the releases meet every timing of the landing.
class LastKnifeThroughAnApple : public GameScenario, public ::testing::WithParamInterface<int> {};

TEST_P(LastKnifeThroughAnApple, PaysExactlyOneCoinWhateverTheReleaseFrame) {
    const SceneData data = OneKnifeAmongApples(RealSceneData());
    game.reset();
    game = std::make_unique<HeadlessGame>(folder, data, false, 7, screen);
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    game->RunFrames(30);  // sixteen apples, one a frame
    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 60));
    game->RunFrames(20 + GetParam());
    const int before = CoinManager::Instance()->Coins();

    game->input().PointerDown({0.5f, 0.5f});
    game->input().PointerUp({0.5f, 0.5f});
    ASSERT_TRUE(game->RunUntil([] { return Manager()->GameState() == GameState::FinishState; }, 120));
    game->RunFrames(30);
    EXPECT_EQ(CoinManager::Instance()->Coins() - before, 1) << "released " << GetParam() << " frames later";
    EXPECT_EQ(game->tally().fails(), 0);
}

INSTANTIATE_TEST_SUITE_P(SixConsecutiveFrames, LastKnifeThroughAnApple, ::testing::Range(0, 6));
