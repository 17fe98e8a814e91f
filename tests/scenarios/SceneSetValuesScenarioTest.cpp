/*
 * Edits a copy of the default scene data in memory, starts a game on it and reads the changed
 * values back from the live components. SetUp does the editing and runs the game until both
 * managers exist. The test then reads the gifts, the wallet and the share image where they stand,
 * and opens the shop to reach its two colours.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/SceneDataLoader.h"
#include "engine/core/SceneManager.h"
#include "game/collection/CharacterHandler.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/ShareImage.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::DailyRewardManager;

// What the Parts leave to the scene reaches the components from the scene data alone: a data
// file with other values gives a game with those values.
class SceneSetValues : public GameScenario {
protected:
    void SetUp() override {
        std::ifstream file(SceneContext::DefaultSceneDataFile());
        nlohmann::json edited = nlohmann::json::parse(file);
        edited["tuning"]["storeWebHost"] = "store.example.org";
        edited["tuning"]["shopLockedColor"] = {0.25, 0.5, 0.75, 1.0};
        edited["tuning"]["shopUnlockedColor"] = {1.0, 0.5, 1.0, 1.0};
        // Assigning an object replaces the whole economy block, while the tuning lines above
        // change single keys. The six numbers all differ, so a value that lands in the wrong field
        // shows.
        edited["economy"] = {{"initialCoins", 3},  {"rewardHours", 5},     {"rewardMinutes", 6},
                             {"rewardSeconds", 7}, {"minRewardValue", 20}, {"maxRewardValue", 30}};
        data = SceneDataLoader::LoadText(edited.dump(), "edited scene.json");
        // sceneData only points at the member, so it is set before the base SetUp, and data has to
        // live as long as the game does.
        sceneData = &data;
        GameScenario::SetUp();
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance() && GameManagerKnife::Instance(); }, 300));
        game->RunFrames(30);
    }

    SceneData data;
};

TEST_F(SceneSetValues, ReachTheirComponents) {
    const DailyRewardManager* gifts = DailyRewardManager::Instance();
    EXPECT_EQ(gifts->rewardHours, 5);
    EXPECT_EQ(gifts->rewardMinutes, 6);
    EXPECT_EQ(gifts->rewardSeconds, 7);
    EXPECT_EQ(gifts->minRewardValue, 20);
    EXPECT_EQ(gifts->maxRewardValue, 30);
    EXPECT_EQ(knifeByFernhollow::CoinManager::Instance()->initialCoins, 3);
    ASSERT_NE(ShareImage::instance, nullptr);
    EXPECT_EQ(ShareImage::instance->storeWebHost, "store.example.org");

    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil(
        [] { return SceneManager::GetActiveScene().name() == "Character" && CharacterHandler::Instance(); }, 120));
    const CharacterHandler* shop = CharacterHandler::Instance();
    // Quarters and halves are exact in a float, so the colours can be compared without a
    // tolerance.
    EXPECT_EQ(shop->lockedColor, (Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(shop->unlockedColor, (Color{1.0f, 0.5f, 1.0f, 1.0f}));
}
