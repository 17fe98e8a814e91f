/*
 * Listens for FinishState while enabled and sorts each win into a normal stage or a boss. A boss's
 * stage number is turned into its place in the table, which decides whether a celebration is due.
 * CelebratedMoments is asked last, after the other conditions hold.
 */
#include "game/fx/StageMilestoneFeedback.h"

#include <string>

#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/CelebratedMoments.h"
#include "game/fx/Celebration.h"

using knifeByFernhollow::StateManager;

void StageMilestoneFeedback::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &StageMilestoneFeedback::OnGameStateChanged);
}

void StageMilestoneFeedback::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &StageMilestoneFeedback::OnGameStateChanged);
}

void StageMilestoneFeedback::OnGameStateChanged(GameState state) {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    const StateManager* progress = StateManager::Instance();
    if (state != GameState::FinishState || !game || !progress) return;
    if (game->IsBossState()) return BossBeaten(progress->CurrentState());
    // The reference is tested first, so the moment is not asked for when there is no celebration
    // to play.
    if (firstStageCleared && CelebratedMoments::FirstTime(CelebratedMoments::firstStageClearedKey))
        firstStageCleared->Play("Stage " + std::to_string(progress->CurrentState()) + " cleared");
}

void StageMilestoneFeedback::BossBeaten(int stage) {
    const int number = BossNumber(stage);
    // Returns here, so the win that plays the first boss's celebration cannot play the recurring
    // one as well.
    if (firstBossBeaten && CelebratedMoments::FirstTime(CelebratedMoments::firstBossBeatenKey))
        return firstBossBeaten->Play("Your first boss!");
    // A number of 0 would pass the remainder test, so stages outside the table are kept out first;
    // a bossesApart of 0 would divide by zero.
    if (fifthBoss && number > 0 && bossesApart > 0 && number % bossesApart == 0 &&
        CelebratedMoments::Beyond(CelebratedMoments::fifthBossKey, number))
        fifthBoss->Play("Boss " + std::to_string(number) + " of " + std::to_string(bossStages.size()));
}

int StageMilestoneFeedback::BossNumber(int stage) const {
    // With bossStages 5, 10, 15, stage 10 gives number 2; a stage listed twice gives its first
    // place.
    for (size_t i = 0; i < bossStages.size(); ++i)
        if (bossStages[i] == stage) return static_cast<int>(i) + 1;
    return 0;
}
