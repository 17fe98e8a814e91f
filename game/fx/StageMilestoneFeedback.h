#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class Celebration;

// Milestones of the stages won, each celebrated once ever (CelebratedMoments): the first stage
// cleared, the first boss beaten, and every fifth boss of the table (the fifth, the tenth, …).
class StageMilestoneFeedback : public Behaviour {
public:
    Ref<Celebration> firstStageCleared;
    Ref<Celebration> firstBossBeaten;
    Ref<Celebration> fifthBoss;
    // The stage number of each boss, in the boss table's order: the boss's number is its place.
    std::vector<int> bossStages;
    int bossesApart = 5;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    void BossBeaten(int stage);
    int BossNumber(int stage) const;  // 0 when no boss has this stage
};
