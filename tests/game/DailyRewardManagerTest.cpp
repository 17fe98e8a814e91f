#include "game/economy/DailyRewardManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferencesModule.h"
#include "support/ScratchFolder.h"

using knifeByFernhollow::DailyRewardManager;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

namespace {

constexpr const char* key = "knifeGAMES_DAILY_REWARD_TIME";
const DeviceModule::UtcTime newYearNoon = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + 12h;

// A headless run with a preference folder that outlives restarts, a clock the test sets and
// a time zone the test chooses.
class DailyRewardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("daily-reward");
        // Warnings alone are kept, because tests count them; lines of other levels are dropped.
        Log::SetSink([this](Log::Level level, const std::string& line) {
            if (level == Log::Level::Warning) warnings.push_back(line);
        });
        Restart();
    }

    void TearDown() override {
        // The engine goes before the sink and the folder, because its modules may still log or
        // write while they shut down.
        engine.reset();
        Log::SetSink({});
        std::filesystem::remove_all(folder);
    }

    // A new run of the application over the same store, with the same clock and zone.
    void Restart() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{});
        prefs = engine->AddModule(std::make_unique<PreferencesModule>(folder));
        auto* device = engine->AddModule(std::make_unique<DeviceModule>());
        device->SetClock([this] { return now; });
        device->SetUtcOffsetRule([this](DeviceModule::UtcTime) { return utcOffset; });
        timer = GameObject::Create("DailyReward")->AddComponent<DailyRewardManager>();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }

    std::string StoredText() { return prefs->Store().GetString(key, ""); }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    PreferencesModule* prefs = nullptr;
    DailyRewardManager* timer = nullptr;
    DeviceModule::UtcTime now = newYearNoon - 2h;
    std::chrono::seconds utcOffset{0};
    std::vector<std::string> warnings;
};

// An absent moment differs from a damaged one: both count as due, but an absent one gives no
// warning.
TEST_F(DailyRewardManagerTest, FirstRunHasTheGiftDueAtOnce) {
    EXPECT_TRUE(timer->CanRewardNow());
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan::zero());
    EXPECT_TRUE(warnings.empty());
}

// The stored moment is UTC, so the same text comes out in every time zone.
TEST_F(DailyRewardManagerTest, StoresTheUtcMomentWithTheLocalMark) {
    for (std::chrono::seconds offset : {0s, std::chrono::seconds{5h + 30min}, std::chrono::seconds{-8h}}) {
        SCOPED_TRACE(offset.count());
        utcOffset = offset;
        timer->ResetNextRewardTime();
        // The ticks of noon, 638397072000000000 steps of 100 ns since year 1, less 2^63 for the
        // local mark in the top bit.
        EXPECT_EQ(StoredText(), "-8584974964854775808");
        const auto decoded = DailyRewardManager::Decode(StoredText());
        ASSERT_TRUE(decoded.has_value());
        // Decoding adds the current offset: with 5 h 30 min the noon moment reads as 17:30 local
        // time.
        EXPECT_EQ(decoded->time_since_epoch(), (newYearNoon + offset).time_since_epoch());
    }
}

TEST_F(DailyRewardManagerTest, GiftFallsDueExactlyOneWaitAfterItWasTaken) {
    timer->ResetNextRewardTime();
    EXPECT_FALSE(timer->CanRewardNow());
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{2h});
    now += 2h - 1s;
    EXPECT_FALSE(timer->CanRewardNow());
    now += 1s;
    EXPECT_TRUE(timer->CanRewardNow());
    now += 10min;
    // Overdue time comes out negative and is not cut at zero: at 12:10 a gift due at 12:00 gives
    // -10 min.
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{-10min});
}

TEST_F(DailyRewardManagerTest, WaitIsTheSumOfItsConfiguredParts) {
    // Hours above 24 must not wrap into a day: 27 h has to come back as 27 h, not 3 h.
    timer->rewardHours = 27;
    timer->rewardMinutes = 4;
    timer->rewardSeconds = 5;
    timer->ResetNextRewardTime();
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{27h + 4min + 5s});
}

// Forced to disk at once: a run killed right after the gift keeps the countdown.
TEST_F(DailyRewardManagerTest, CountdownContinuesAcrossARestart) {
    timer->ResetNextRewardTime();
    prefs->Store().WaitForSaves();  // the forced save starts at once and runs beside the game
    EXPECT_EQ(PreferenceStore(folder).GetString(key, ""), "-8584974964854775808");
    now += 30min;
    Restart();
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{90min});
    EXPECT_FALSE(timer->CanRewardNow());
}

TEST_F(DailyRewardManagerTest, ChangingTheTimeZoneDoesNotMoveTheGift) {
    timer->ResetNextRewardTime();
    // Now and the due moment both shift by three hours, so their difference stays at two.
    utcOffset = std::chrono::seconds{3h};
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{2h});
}

// The stored text is decoded again only when it changes: each read must still see a new value
// and the zone of the moment it is read in.
TEST_F(DailyRewardManagerTest, EachReadFollowsTheStoreAndTheZone) {
    timer->ResetNextRewardTime();
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{2h});
    // Written past the timer while the offset is zero, so local time equals UTC and now plus 30
    // min can be encoded as it stands.
    prefs->Store().SetString(
        key,
        std::to_string(DailyRewardManager::Encode(DailyRewardManager::LocalTime{(now + 30min).time_since_epoch()})));
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{30min});
    utcOffset = std::chrono::seconds{3h};
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{30min});
    prefs->Store().SetString(key, "not a moment");
    EXPECT_TRUE(timer->CanRewardNow());
}

TEST_F(DailyRewardManagerTest, GiftsAreTheDrawRoundedDownToFives) {
    struct Case {
        int drawn;
        int gift;
    };
    // Equal bounds fix the draw. The rounding goes towards zero, as integer division does: 59
    // gives 55, and -7 gives -5, not -10.
    for (Case c : {Case{54, 50}, Case{55, 55}, Case{100, 100}, Case{59, 55}, Case{-7, -5}}) {
        SCOPED_TRACE(c.drawn);
        timer->minRewardValue = c.drawn;
        timer->maxRewardValue = c.drawn;
        EXPECT_EQ(timer->GetRandomReward(), c.gift);
    }
}

// A gift of 100 needs a draw of exactly 100, since 99 already rounds to 95, so seeing it proves
// that the upper bound can be drawn. With 51 equally likely draws, the chance that 2000 tries miss
// it is far below one in a billion.
TEST_F(DailyRewardManagerTest, DefaultGiftsStayWithinTheBoundsIncludingTheTop) {
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int gift = timer->GetRandomReward();
        ASSERT_EQ(gift % 5, 0);
        ASSERT_GE(gift, 50);
        ASSERT_LE(gift, 100);
        sawTop = sawTop || gift == 100;
    }
    EXPECT_TRUE(sawTop);
}

// A damaged stored moment must not lock the gift away for good: it counts as due, is
// reported once, and taking the gift writes a valid moment over it.
TEST_F(DailyRewardManagerTest, UnreadableStoredMomentCountsAsDueAndIsRewritten) {
    const char* damaged[] = {"tomorrow", "12x", "+5", " 5", "99999999999999999999", "-"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        warnings.clear();
        prefs->Store().SetString(key, text);
        EXPECT_TRUE(timer->CanRewardNow());
        EXPECT_TRUE(timer->CanRewardNow());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(text), std::string::npos);
        timer->ResetNextRewardTime();
        EXPECT_EQ(StoredText(), "-8584974964854775808");
    }
}

// A clock once set ahead, then put right, left its moment in the store: no gift waits more than
// one wait from now.
TEST_F(DailyRewardManagerTest, AMomentMoreThanOneWaitAheadIsPutRightToOneWaitFromNow) {
    using TimeSpan = DailyRewardManager::TimeSpan;
    const DeviceModule::UtcTime fakedIn2100 = std::chrono::sys_days{std::chrono::year{2100} / 1 / 1} + 2h;
    const struct {
        const char* name;
        TimeSpan ahead;
        bool putRight;
    } cases[] = {
        {"exactly one wait ahead", 2h, false},
        {"a second more", 2h + 1s, true},
        {"taken on a clock set to 2100", fakedIn2100 - now, true},
    };
    for (const auto& moment : cases) {
        SCOPED_TRACE(moment.name);
        warnings.clear();
        const auto stored = DailyRewardManager::LocalTime{(now + moment.ahead).time_since_epoch()};
        prefs->Store().SetString(key, std::to_string(DailyRewardManager::Encode(stored)));
        ASSERT_TRUE(prefs->Store().Save());
        const TimeSpan expected = moment.putRight ? TimeSpan{2h} : moment.ahead;
        EXPECT_EQ(timer->TimeUntilNextReward(), expected);
        EXPECT_EQ(timer->TimeUntilNextReward(), expected) << "put right once, and stored so";
        EXPECT_EQ(warnings.size(), moment.putRight ? 1u : 0u);
        prefs->Store().WaitForSaves();
        EXPECT_FALSE(prefs->Store().IsDirty()) << "the corrected moment is on the disk";
        now += expected;
        EXPECT_TRUE(timer->CanRewardNow());
        now -= expected;
    }
}

// A nanosecond count wraps after 2262 (a clock at 9999-12-31 read as 1816): the gift keeps
// working to the calendar's end, and a moment from the year 1 reads as long due.
TEST_F(DailyRewardManagerTest, DatesPast2262NeitherWrapNorCrash) {
    for (const int year : {2263, 5000, 9999}) {
        SCOPED_TRACE(year);
        now = std::chrono::sys_days{std::chrono::year{year} / 12 / 31} + 12h;
        prefs->Store().DeleteKey(key);
        EXPECT_TRUE(timer->CanRewardNow());
        timer->ResetNextRewardTime();
        EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{2h});
        EXPECT_EQ(DailyRewardManager::Decode(StoredText())->time_since_epoch(), (now + 2h).time_since_epoch());
        Restart();
        now += 1h;
        EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{1h}) << "the countdown goes on";
        now -= 1h;
    }
    prefs->Store().SetString(key, "5");  // a plain tick count: 0001-01-01
    EXPECT_TRUE(timer->CanRewardNow());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(DailyRewardManagerTest, PlainTickCountIsReadAsWallClockTime) {
    // 2024-01-01 10:00 as local ticks, without the local-time mark.
    prefs->Store().SetString(key, "638397000000000000");
    utcOffset = std::chrono::seconds{1h};  // local now is 11:00
    // Without the mark no offset is added: 10:00 stands as local time, so at 11:00 it is one hour
    // overdue.
    EXPECT_EQ(timer->TimeUntilNextReward(), DailyRewardManager::TimeSpan{-1h});
}

TEST_F(DailyRewardManagerTest, SecondTimerRemovesItsObjectAtTheEndOfTheFrame) {
    GameObject* duplicate = GameObject::Create("DailyReward (2)");
    duplicate->AddComponent<DailyRewardManager>();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> duplicateRef = duplicate;
    EXPECT_TRUE(duplicateRef);
    RunFrames(1);
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(DailyRewardManager::Instance(), timer);
}

// A scene load normally takes the old scene's objects with it, so finding the same instance
// afterwards shows that the timer was kept.
TEST_F(DailyRewardManagerTest, TimerSurvivesSceneLoads) {
    engine->RegisterScene("other", [](Scene&) {});
    engine->LoadScene("other");
    RunFrames(1);
    EXPECT_EQ(DailyRewardManager::Instance(), timer);
}

}  // namespace
