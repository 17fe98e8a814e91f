#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/board/LerpType.h"

// One row of the boss table: the boss follows normal stage FinishedState. Counts are exact;
// the speed's upper bound is excluded.
struct BossStateConfig {
    std::string BossSprite;
    std::string BossName;
    std::int32_t FinishedState = 0;
    std::int32_t KnifeNumber = 1;
    std::int32_t MinRotatingSpeed = 100;
    std::int32_t MaxRotatingSpeed = 100;
    std::int32_t CoinNumber = 0;
    std::int32_t StaticKnifeNumber = 0;
    std::int32_t ObstacleNumber = 0;
    std::vector<LerpType> LerpTypes;
};
