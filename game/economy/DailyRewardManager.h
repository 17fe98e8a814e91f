#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/DeviceModule.h"

namespace knifeByFernhollow {

// When the daily gift may be taken, how long is left until then, and what a gift is worth.
// The next gift moment lives in the preference store, so the countdown survives restarts and
// runs on while the game is closed. Every read goes to the store and the device clock; the
// stored text is decoded again only when it changed. Lives on a scene object that survives scene loads; a duplicate
// brought by a later load removes its object at the end of the frame.
//
// Stored form: the decimal text of a signed 64-bit integer whose bits 0..61 count the UTC
// moment in 100 ns ticks since 0001-01-01 00:00:00 UTC and whose bit 63 marks a local time
// (so every value written is negative). A time-zone change does not move the gift moment; a
// change of the device clock does.
class DailyRewardManager : public Behaviour {
public:
    // A signed span of 100 ns ticks.
    using TimeSpan = DeviceModule::Ticks;
    using LocalTime = DeviceModule::LocalTime;

    static DailyRewardManager* Instance() { return instance.get(); }
    static inline const std::string NextRewardTimePPK = "knifeGAMES_DAILY_REWARD_TIME";

    // Scene settings: the wait between gifts and the bounds of a gift (both included).
    int rewardHours = 2;
    int rewardMinutes = 0;
    int rewardSeconds = 0;
    int minRewardValue = 50;
    int maxRewardValue = 100;

    // The next gift moment minus the current local time; negative once it has passed.
    TimeSpan TimeUntilNextReward();
    bool CanRewardNow();
    // A value drawn from [minRewardValue, maxRewardValue], rounded down to a multiple of 5
    // (toward zero): the one ResetNextRewardTime drew, the first time after it, else a new draw.
    int GetRandomReward();
    // The next gift falls due one wait from now. The gift is drawn now and owed by the wallet
    // (CoinManager::OweGift), and the store is forced to disk at once with both: a gift can
    // neither be taken twice nor lost by killing the game.
    void ResetNextRewardTime();

    // The stored form of a local moment, and back. Decoding refuses text that is not a plain
    // decimal 64-bit integer.
    static std::int64_t Encode(LocalTime moment);
    static std::optional<LocalTime> Decode(const std::string& stored);

    void Awake() override;

private:
    static Ref<DailyRewardManager> instance;
    static const bool staticsRegistered;

    // A stored moment as written: a UTC moment (shown in the zone of the time it is read) or,
    // without the local mark, a plain wall-clock time.
    struct StoredMoment {
        TimeSpan sinceEpoch;
        bool utc = false;
    };
    static std::optional<StoredMoment> DecodeStored(const std::string& stored);
    static LocalTime ToLocal(StoredMoment moment);

    // The stored moment; now when nothing (or something unreadable) is stored.
    LocalTime NextRewardTime();
    LocalTime PutRightIfTooFarAhead(LocalTime stored);
    TimeSpan Wait() const;
    void SaveNextRewardTime(LocalTime moment);
    int DrawReward() const;
    void WarnUnreadable(const std::string& stored);

    std::string lastUnreadableText;  // warn once per damaged value, not every frame
    // The last stored text read and what it decodes to: the caption reads it every frame.
    std::string decodedText;
    std::optional<StoredMoment> decodedMoment;
    std::optional<int> drawnReward;  // drawn with the timer, not yet handed out
};

}  // namespace knifeByFernhollow
