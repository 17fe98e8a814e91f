/*
 * Plays real stages to their end and checks the banners shown between them, first for when they
 * show and then for what they say. Both fixtures poll frame by frame and tell one stage from the
 * next by the manager's instance ID, which changes when the next stage loads. Neither taps
 * anything or switches autoplay off, so the game itself wins the stages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

bool Shown(const std::string& banner) {
    RectTransform* element = UiProbe::Find("Canvas/Feedback/" + banner);
    return element && element->gameObject()->activeInHierarchy();
}
}  // namespace

// The banner of a won stage fills the wait before the next stage and is gone before the
// curtain has closed: it never shows over the next stage, however the wait is laid out.
class StageBannerScenario : public GameScenario {
protected:
    // Waits for the next finished stage of the wanted kind, passing over finished stages of the
    // other kind, then follows the banner until another manager takes over.
    void ExpectBannerWithinTheStageChange(bool boss, const std::string& banner, const std::string& other) {
        ASSERT_TRUE(game->RunUntil(
            [&] {
                return Manager() && Manager()->GameState() == GameState::FinishState &&
                       Manager()->IsBossState() == boss;
            },
            6000))
            << banner;
        const uint64_t finished = Manager()->GetInstanceID();
        EXPECT_TRUE(Shown(banner)) << banner << " shows as the stage breaks";
        EXPECT_FALSE(Shown(other));
        int shownFrames = 0;
        bool shownAtTheEnd = true;
        while (Manager() && Manager()->GetInstanceID() == finished) {
            // Sampled before the frame runs, so after the loop this holds what showed in the
            // finished manager's last frame, not what the next stage shows.
            shownAtTheEnd = Shown(banner);
            shownFrames += shownAtTheEnd ? 1 : 0;
            game->RunFrames(1);
        }
        EXPECT_GT(shownFrames, 60) << banner << " stays long enough to read";
        EXPECT_FALSE(shownAtTheEnd) << banner << " is gone before the next stage loads";
        EXPECT_FALSE(Shown(banner)) << "the next stage opens without it";
    }
};

TEST_F(StageBannerScenario, StageClearAndBossDefeatedEachFillOnlyTheirOwnWait) {
    ExpectBannerWithinTheStageChange(false, "Stage clear", "Boss defeated");
    ExpectBannerWithinTheStageChange(true, "Boss defeated", "Stage clear");
}

// The banner's second line promises what the game then does: the next stage's number, the
// boss, or, after the boss table's last boss, that boss again.
class StageBannerPromise : public GameScenario {
protected:
    // Reads the second line of whichever banner shows. With no banner up it is empty, so a search
    // for "Next: " simply fails and the caller keeps waiting.
    std::string ResultLine() const {
        for (const std::string banner : {"Stage clear", "Boss defeated"})
            if (Shown(banner))
                return UiProbe::Find("Canvas/Feedback/" + banner + "/Result")->GetComponent<Text>()->text;
        return "";
    }

    void ExpectEachPromiseKept(int breaks) {
        for (int kept = 0; kept < breaks; ++kept) {
            ASSERT_TRUE(
                game->RunUntil([] { return Manager() && Manager()->GameState() == GameState::FinishState; }, 6000));
            const uint64_t finished = Manager()->GetInstanceID();
            // The promise may come some frames after the stage breaks, so it gets up to 120 of
            // them. Any text before "Next: " is cut off.
            ASSERT_TRUE(game->RunUntil([&] { return ResultLine().find("Next: ") != std::string::npos; }, 120));
            const std::string promise = ResultLine().substr(ResultLine().find("Next: "));
            // Waiting for a new manager that is already playing also keeps the next turn of the
            // loop from counting the same finished stage twice.
            ASSERT_TRUE(game->RunUntil(
                [&] {
                    return Manager() && Manager()->GetInstanceID() != finished &&
                           Manager()->GameState() == GameState::Playing;
                },
                600));
            const int stage = knifeByFernhollow::StateManager::Instance()->CurrentState();
            const std::string came =
                Manager()->IsBossState() ? "a boss at " + std::to_string(stage) : "stage " + std::to_string(stage);
            // A numbered promise must match exactly: "Next: stage 6" fails if stage 7 comes, and
            // also if a boss comes at 6, since that reads "a boss at 6". The other wordings only
            // need a boss to come.
            if (promise.rfind("Next: stage ", 0) == 0) {
                EXPECT_EQ("Next: " + came, promise);
            } else {
                EXPECT_TRUE(Manager()->IsBossState()) << promise << " but " << came << " came";
            }
            seen.push_back(promise);
        }
    }

    std::vector<std::string> seen;
};

TEST_F(StageBannerPromise, AfterTheLastBossItPromisesThatBossAgain) {
    SceneData oneBoss = RealSceneData();
    oneBoss.bossStates.resize(1);
    const int bossAt = oneBoss.bossStates.front().FinishedState;
    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (const SceneData* data : {&RealSceneData(), static_cast<const SceneData*>(&oneBoss)}) {
        const bool lastBoss = data == &oneBoss;
        SCOPED_TRACE(lastBoss ? "one boss" : "the whole boss table");
        seen.clear();
        sceneData = data;
        game.reset();
        std::ofstream(folder / "prefs.json")
            << nlohmann::json{{"STATE_SAVED_POINT", bossAt}, {"BOSS_SAVED_STATE", bossAt}}.dump();
        NewRun();
        ExpectEachPromiseKept(3);
        // With a first boss at 5, the run starts on normal stage 5. The whole table then gives
        // "the boss", "stage 6", "stage 7"; a table cut to one boss gives "the boss" and then "the
        // boss again" twice.
        const std::vector<std::string> expected = {
            "Next: the boss", lastBoss ? "Next: the boss again" : "Next: stage " + std::to_string(bossAt + 1),
            lastBoss ? "Next: the boss again" : "Next: stage " + std::to_string(bossAt + 2)};
        EXPECT_EQ(seen, expected);
    }
}
