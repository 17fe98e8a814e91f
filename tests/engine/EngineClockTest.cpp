/*
 * Checks the engine's time when it is measured from a clock source instead of advancing by a fixed
 * step. The fixture gives the engine a clock and keeps a shared pointer to it, so a test can move
 * the clock and then run a frame that measures the move. The last test leaves the engine out and
 * reads SystemClock directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ClockSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"

using namespace std::chrono_literals;

namespace {
// Real time that passes only when the test says so.
class SteppedClock : public ClockSource {
public:
    std::chrono::steady_clock::time_point Now() const override { return now; }
    std::chrono::milliseconds Uptime() const override { return uptime; }

    // Starts away from zero, so an engine that reported the raw reading instead of the time since
    // its start would fail by an hour.
    std::chrono::steady_clock::time_point now{1h};
    std::chrono::milliseconds uptime{0};
};

class EngineClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        // On the default fixed clock each frame would last 1/60 s, whatever FrameAfter adds.
        options.fixedClock = false;
        options.clock = clock;
        engine = std::make_unique<Engine>(options);
    }

    void FrameAfter(std::chrono::steady_clock::duration elapsed) {
        clock->now += elapsed;
        engine->RunFrame();
    }

    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    std::unique_ptr<Engine> engine;
};
}  // namespace

TEST_F(EngineClockTest, AFrameStepIsTheRealTimeSinceThePreviousFrame) {
    FrameAfter(20ms);
    FrameAfter(50ms);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 0.05f);
    // 20 ms + 50 ms: the first frame counts too, measured from the engine's creation in SetUp.
    EXPECT_NEAR(engine->time.time, 0.07, 1e-6);
    EXPECT_NEAR(engine->time.realtimeSinceStartup, 0.07, 1e-6);
}

TEST_F(EngineClockTest, ALongFrameAdvancesGameTimeByAThirdOfASecondAtMost) {
    FrameAfter(20ms);
    FrameAfter(2s);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine->time.unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_NEAR(engine->time.time, 0.02 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine->time.realtimeSinceStartup, 2.02, 1e-6) << "the real-time clock is not capped";
}

TEST_F(EngineClockTest, AfterAResyncThePauseDoesNotCountAsAFrameStep) {
    FrameAfter(20ms);
    clock->now += 10s;  // minimised
    // Without this call the next step would span 10.016 s and be cut to 1/3 s. With it, game time
    // is 0.020 + 0.016 = 0.036 s.
    engine->ResyncClock();
    FrameAfter(16ms);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 0.016f);
    EXPECT_NEAR(engine->time.time, 0.036, 1e-6);
}

TEST_F(EngineClockTest, TickCountIsTheClocksUptimeWithoutASeed) {
    clock->uptime = 123456ms;
    EXPECT_EQ(engine->TickCount(), 123456u);
}

TEST(SystemClockTest, UptimeAndNowAdvance) {
    SystemClock clock;
    auto firstNow = clock.Now();
    auto firstUptime = clock.Uptime();
    EXPECT_GT(firstUptime.count(), 0);
    // Equal readings are allowed, since two calls can fall within one tick of the clock.
    EXPECT_GE(clock.Now(), firstNow);
    EXPECT_GE(clock.Uptime(), firstUptime);
}
