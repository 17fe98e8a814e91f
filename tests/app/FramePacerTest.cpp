#include <gtest/gtest.h>

#include "app/FramePacer.h"

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

namespace {
Clock::duration OneOver(int framesPerSecond) {
    return std::chrono::duration_cast<Clock::duration>(1.0s / framesPerSecond);
}
}  // namespace

TEST(FramePacerTest, ThePeriodFollowsTheAskedRateAndDefaultsToSixty) {
    EXPECT_EQ(FramePacer::Period(30), OneOver(30));
    EXPECT_EQ(FramePacer::Period(120), OneOver(120));
    EXPECT_EQ(FramePacer::Period(0), OneOver(60));
    EXPECT_EQ(FramePacer::Period(-1), OneOver(60));
}

TEST(FramePacerTest, DeadlinesStepByThePeriodOfTheRateAskedEachFrame) {
    FramePacer pacer;
    const Clock::time_point start{1h};
    Clock::time_point first = pacer.Next(30, start);
    EXPECT_EQ(first, start + OneOver(30));
    // The frame took a little while: the schedule keeps its beat, it does not restart from now.
    Clock::time_point second = pacer.Next(30, first + 5ms);
    EXPECT_EQ(second, first + OneOver(30));
    // The game asks for another rate: the next frame follows it.
    EXPECT_EQ(pacer.Next(50, second), second + OneOver(50));
}

TEST(FramePacerTest, AfterAStallTheScheduleRestartsInsteadOfRacing) {
    FramePacer pacer;
    const Clock::time_point start{1h};
    pacer.Next(60, start);
    const Clock::time_point late = start + 2s;
    Clock::time_point next = pacer.Next(60, late);
    EXPECT_EQ(next, late - FramePacer::slack) << "at most the slack's worth of frames run back to back";
    EXPECT_EQ(pacer.Next(60, late), next + OneOver(60));
}
