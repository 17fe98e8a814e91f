/*
 * Supplies monotonic time points and an uptime in whole milliseconds, rounded down.
 */
#include "engine/core/SystemClock.h"

#include <ctime>

std::chrono::steady_clock::time_point SystemClock::Now() const { return std::chrono::steady_clock::now(); }

std::chrono::milliseconds SystemClock::Uptime() const {
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    // CLOCK_BOOTTIME also counts time spent suspended. If the kernel refuses it, control falls
    // through to the steady clock below.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(ts.tv_sec) +
                                                                     std::chrono::nanoseconds(ts.tv_nsec));
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch());
}
