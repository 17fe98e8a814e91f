#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/RgbaColor.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/BandSky.h"
#include "tests/scenarios/GameScenario.h"

using knifeByFernhollow::StateManager;

namespace {
BandSky* Sky() {
    auto skies = Engine::Current().FindObjectsOfType<BandSky>();
    return skies.empty() ? nullptr : skies.front();
}

float Distance(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// The first stage that row `band` of the normal table serves (rows may share their end stages).
int FirstStageOf(const std::vector<NormalStateConfig>& rows, size_t band) {
    return band == 0 ? rows[0].MinState : std::max(rows[band].MinState, rows[band - 1].MaxState + 1);
}
}  // namespace

class BandSkyScenario : public GameScenario {
protected:
    void StartAt(int stage, int bossPoint) {
        game.reset();
        std::ofstream(folder / "prefs.json")
            << nlohmann::json{{"STATE_SAVED_POINT", stage}, {"BOSS_SAVED_STATE", bossPoint}}.dump();
        NewRun();
    }
};

// The home screen shows the sky of the stage it prepared, whichever band serves it.
TEST_F(BandSkyScenario, EachBandShowsItsOwnSkyAndHills) {
    const SceneData& data = RealSceneData();
    const auto& rows = data.normalStates;
    for (size_t band : {size_t{0}, size_t{1}, rows.size() / 2, rows.size() - 1}) {
        const int stage = FirstStageOf(rows, band);
        SCOPED_TRACE("band " + std::to_string(band) + ", stage " + std::to_string(stage));
        StartAt(stage, stage + 1);
        WaitForTheHomeScreen();
        game->RunFrames(60);  // past the blend from the last sky
        ASSERT_EQ(StateManager::Instance()->CurrentState(), stage);
        ASSERT_FALSE(GameManagerKnife::Instance()->IsBossState());
        BandSky* sky = Sky();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->sky->color, RgbaColor(data.skies.bands[band].sky));
        EXPECT_EQ(sky->hills->color, RgbaColor(data.skies.bands[band].hills));
    }
    // Neighbouring bands differ, so a band's change shows.
    for (size_t band = 1; band < rows.size(); ++band)
        EXPECT_NE(data.skies.bands[band].sky, data.skies.bands[band - 1].sky) << "band " << band;
}

// From a normal stage's break into its boss: the boss's darker sky, reached while the curtain
// closes over the break, so the boss's load opens on it; no frame's step is larger than a small
// blend's, across the scene's reload too.
TEST_F(BandSkyScenario, ABossStageDarkensTheSkyWithoutAJump) {
    const SceneData& data = RealSceneData();
    const int stage = data.bossStates.front().FinishedState;
    StartAt(stage, stage);
    Color last = Color::white();
    bool seen = false;
    float largestStep = 0;
    int bossFrames = 0;
    Color atBossStart = Color::clear();
    for (int frame = 0; frame < 3000 && bossFrames == 0; ++frame) {
        game->RunFrames(1);
        BandSky* sky = Sky();
        if (!sky || !sky->sky) continue;
        if (seen) largestStep = std::max(largestStep, Distance(sky->sky->color, last));
        last = sky->sky->color;
        seen = true;
        const GameManagerKnife* manager = GameManagerKnife::Instance();
        if (manager && manager->IsBossState() && manager->GameState() == GameState::Playing) {
            ++bossFrames;
            atBossStart = last;
        }
    }
    ASSERT_EQ(bossFrames, 1) << "the boss stage never came";
    EXPECT_EQ(atBossStart, RgbaColor(data.skies.boss.sky)) << "the boss's board came in under a sky still turning";
    EXPECT_EQ(Sky()->hills->color, RgbaColor(data.skies.boss.hills));
    EXPECT_LT(largestStep, 0.05f);
}
