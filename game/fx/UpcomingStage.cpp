/*
 * Works from its arguments alone, so equal input gives equal answers.
 */
#include "game/fx/UpcomingStage.h"

UpcomingStage UpcomingStage::After(int stage, bool bossStage, const std::set<int>& bossStages) {
    if (bossStage) {
        // Looks for a boss numbered above this one: with 5 and 10 in the table, boss 5 leads to
        // stage 6 and boss 10 to itself.
        if (bossStages.upper_bound(stage) == bossStages.end()) return {stage, true};
        return {stage + 1, false};
    }
    if (bossStages.count(stage) > 0) return {stage, true};
    return {stage + 1, false};
}
