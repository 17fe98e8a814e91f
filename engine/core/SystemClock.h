#pragma once
#include "engine/core/ClockSource.h"

// The machine's clocks: std::chrono::steady_clock, and CLOCK_BOOTTIME for the uptime on Linux
// (steady_clock elsewhere, which on most systems also counts from the start of the machine).
class SystemClock : public ClockSource {
public:
    std::chrono::steady_clock::time_point Now() const override;
    std::chrono::milliseconds Uptime() const override;
};
