#include <gtest/gtest.h>

#include "content/RunTally.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/DynamicKnifeController.h"
#include "tests/scenarios/GameScenario.h"

namespace {
bool Tinted(const DynamicKnifeController& knife) {
    const Color tint = knife.GetComponent<SpriteRenderer>()->color;
    return tint.r != 1 || tint.g != 1 || tint.b != 1;
}
}  // namespace

// Only the stage's last knife glows, and its icon in the counter swells; a landed knife keeps
// its own tint.
class LastKnifeScenario : public GameScenario {};

TEST_F(LastKnifeScenario, OnlyTheLastKnifeGlowsAndItsIconSwells) {
    bool lastGlowed = false, iconSwelled = false;
    for (int frame = 0; frame < 3000 && game->tally().stages() < 2; ++frame) {
        game->RunFrames(1);
        // A landed knife is checked in every state: the last one lands as the stage ends.
        const GameManagerKnife* manager = GameManagerKnife::Instance();
        if (!manager) continue;
        for (const auto& knife : manager->listDynamicKnifeControl) {
            if (!knife || !knife->gameObject()->activeInHierarchy()) continue;
            const bool held = knife.get() == manager->currentDynamicKnifeControl.get() &&
                              knife->phase() == DynamicKnifeController::Phase::Held;
            if (knife->phase() == DynamicKnifeController::Phase::Stuck || (held && manager->knifeCount > 1)) {
                EXPECT_FALSE(Tinted(*knife)) << "frame " << frame << ", " << manager->knifeCount << " knives left";
            }
            if (held && manager->knifeCount == 1) lastGlowed = lastGlowed || Tinted(*knife);
        }
        const Transform* icons = manager->knifeCountUI.get();
        if (icons && icons->childCount() > 0 && manager->knifeCount == 1)
            iconSwelled = iconSwelled || icons->GetChild(icons->childCount() - 1)->localScale().x > 1.05f;
    }
    ASSERT_EQ(game->tally().stages(), 2) << "the run breaks two targets";
    EXPECT_TRUE(lastGlowed);
    EXPECT_TRUE(iconSwelled);
}
