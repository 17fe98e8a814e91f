/*
 * Spaces frames by a deadline kept from one call to the next, so a slightly late frame shortens
 * the following wait instead of shifting the whole schedule.
 */
#include "FramePacer.h"

#include <algorithm>

FramePacer::Clock::duration FramePacer::Period(int framesPerSecond) {
    int rate = framesPerSecond > 0 ? framesPerSecond : defaultFramesPerSecond;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::Next(int framesPerSecond, Clock::time_point now) {
    Clock::time_point previous = deadline.value_or(now);
    // At most 50 ms of lateness carries over: a deadline 80 ms past becomes one 50 ms past.
    deadline = std::max(previous + Period(framesPerSecond), now - slack);
    return *deadline;
}
