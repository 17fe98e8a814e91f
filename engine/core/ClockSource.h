#pragma once
#include <chrono>

// The real clocks an engine reads: a steady clock for the frame steps of a real-time run and the
// machine's uptime for TickCount(). The system's by default; tests install their own to step
// time by hand.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Never goes backwards; its origin is arbitrary.
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    // Time since the machine started, counting time spent suspended where the system can tell.
    virtual std::chrono::milliseconds Uptime() const = 0;
};
