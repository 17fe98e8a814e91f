#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/board/LerpType.h"

// One row of the normal-stage table. Pictures are held by their art names; the scene
// builder turns them into sprites. Upper bounds of the ranges are excluded.
struct NormalStateConfig {
    std::string NormalSprite;
    std::vector<std::string> BrokenPiece_normal;
    // "Vise", not wise: the scene data's field names, kept letter for letter so its tables load.
    bool clockVise = false;
    bool antiClockVise = false;
    std::int32_t elementNo = 0;
    std::int32_t MinState = 0;
    std::int32_t MaxState = 0;
    std::int32_t MinKnifeNumber = 1;
    std::int32_t MaxKnifeNumber = 5;
    std::int32_t MinTargetRotatingSpeed = 20;
    std::int32_t MaxTargetRotatingSpeed = 20;
    float CoinFrequency = 0.0f;
    std::int32_t minCoinNumber = 1;
    std::int32_t maxCoinNumber = 1;
    float StaticKnifeFrequency = 0.0f;
    std::int32_t minStaticKnifeNumber = 1;
    std::int32_t maxStaticKnifeNumber = 1;
    float ObstacleFrequency = 0.0f;
    std::int32_t minObstacleNumber = 1;
    std::int32_t maxObstacleNumber = 1;
    std::vector<LerpType> LerpTypes;
};
