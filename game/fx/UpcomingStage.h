#pragma once
#include <set>

// What a won stage leads to, by the boss table's stage numbers: a boss shares the number of the
// normal stage before it and comes after that stage; after a boss the next normal stage comes,
// or, after the table's last boss, that boss again (the game moves its boss point on to no
// later row).
struct UpcomingStage {
    int stage = 0;
    bool boss = false;

    static UpcomingStage After(int stage, bool bossStage, const std::set<int>& bossStages);
};
