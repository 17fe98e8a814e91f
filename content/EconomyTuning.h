#pragma once
#include <cstdint>

// Editor-set values of the coin wallet and the daily gift, given to the services when the
// first scene builds them. The defaults are the components' own.
struct EconomyTuning {
    // The balance of a first run, before anything is stored.
    std::int32_t initialCoins = 0;
    // The wait from one gift to the next.
    std::int32_t rewardHours = 2;
    std::int32_t rewardMinutes = 0;
    std::int32_t rewardSeconds = 0;
    // A gift draws from these, both included, and rounds down to a multiple of 5.
    std::int32_t minRewardValue = 50;
    std::int32_t maxRewardValue = 100;
};
