#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/HeadlessGame.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "support/ScratchFolder.h"

// Whole runs of the game on the real scene data, headless, in a fresh data folder that each
// test throws away. NewRun starts the application again on the same folder.
class GameScenario : public ::testing::Test {
protected:
    static const SceneData& RealSceneData() {
        static const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
        return data;
    }
    // The smallest and the largest gift the real data's range can pay (draws round down to fives).
    static int SmallestGift() { return RealSceneData().economy.minRewardValue / 5 * 5; }
    static int LargestGift() { return RealSceneData().economy.maxRewardValue / 5 * 5; }

    void SetUp() override {
        folder = ScratchFolder("scenario");
        NewRun();
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(folder);
    }

    void NewRun() {
        game.reset();
        game = std::make_unique<HeadlessGame>(folder, sceneData ? *sceneData : RealSceneData(), true, 7, screen);
    }

    // A run the test drives itself, left on the settled home screen with the first stage ready.
    void WaitForTheHomeScreen() {
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(
            [] {
                return GameManagerKnife::Instance() &&
                       GameManagerKnife::Instance()->GameState() == GameState::Prepare && UIManagerKnife::Instance();
            },
            300));
        game->RunFrames(30);
    }

    // The device and the scene data of every later run (a new run picks them up); null data
    // is the real scene data.
    HeadlessGame::Screen screen;
    const SceneData* sceneData = nullptr;
    std::filesystem::path folder;
    std::unique_ptr<HeadlessGame> game;
};
