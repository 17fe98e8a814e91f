#pragma once
#include <chrono>

#include "engine/core/ClockSource.h"

// Real time that moves only when told: a recorded run's frame steps drive it when the run is
// replayed, and the measured ones while it is recorded, so both see the same clock.
class DrivenClock : public ClockSource {
public:
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::time_point{} + elapsed;
    }
    std::chrono::milliseconds Uptime() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
    }
    // Never backwards; at the end of the nanosecond count (292 years) it stays there.
    void Advance(std::chrono::nanoseconds step) {
        if (step.count() <= 0) return;
        elapsed = step > std::chrono::nanoseconds::max() - elapsed ? std::chrono::nanoseconds::max() : elapsed + step;
    }
    std::chrono::nanoseconds Elapsed() const { return elapsed; }

private:
    std::chrono::nanoseconds elapsed{0};
};
