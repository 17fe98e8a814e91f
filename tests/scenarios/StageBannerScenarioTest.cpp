#include <gtest/gtest.h>

#include <string>

#include "game/flow/GameManagerKnife.h"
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
