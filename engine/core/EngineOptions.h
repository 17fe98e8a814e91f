#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/ClockSource.h"

// How an Engine keeps time and seeds its randomness; fixed at its creation.
struct EngineOptions {
    // Fixed-step clock (headless runs and tests) instead of the real elapsed time.
    bool fixedClock = true;
    float fixedFrameStep = 1.0f / 60.0f;
    // When set, TickCount() is derived from game time so that runs replay exactly.
    std::optional<uint32_t> tickSeed;
    uint32_t randomSeed = 0x2545F491u;
    // The real clocks (frame steps of a real-time run, TickCount without a seed); null: the system's.
    std::shared_ptr<const ClockSource> clock;
};
