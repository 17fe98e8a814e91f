#pragma once
#include <chrono>
#include <optional>

// Holds a loop whose display does not wait (no vsync) to a frame rate: each frame's deadline is
// one period after the previous one, and a loop that fell far behind starts afresh instead of
// racing through the frames it missed.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // The rate used when none is asked for (0 or less).
    static constexpr int defaultFramesPerSecond = 60;
    // How far behind a deadline may fall before the schedule starts again from now.
    static constexpr std::chrono::milliseconds slack{50};

    static Clock::duration Period(int framesPerSecond);
    // When the next frame should start, at `framesPerSecond` (as the device reports it).
    Clock::time_point Next(int framesPerSecond, Clock::time_point now);

private:
    std::optional<Clock::time_point> deadline;
};
