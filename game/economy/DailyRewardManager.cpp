#include "game/economy/DailyRewardManager.h"

#include "engine/core/RunLongInstance.h"

#include <charconv>
#include <utility>

#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/CoinManager.h"

namespace knifeByFernhollow {

Ref<DailyRewardManager> DailyRewardManager::instance;
const bool DailyRewardManager::staticsRegistered = StaticState::Register([] { instance = nullptr; });

namespace {
using TimeSpan = DailyRewardManager::TimeSpan;
using LocalTime = DailyRewardManager::LocalTime;
using UtcTime = DeviceModule::UtcTime;

constexpr std::int64_t ticksBefore1970 = 621'355'968'000'000'000;  // 0001-01-01 to 1970-01-01
constexpr std::uint64_t localKindBit = std::uint64_t{1} << 63;
constexpr std::uint64_t tickBits = (std::uint64_t{1} << 62) - 1;

TimeSpan SinceEpoch(LocalTime moment) { return moment.time_since_epoch(); }

UtcTime LocalToUtc(LocalTime local) {
    // The offset is valid at the UTC moment being sought: guess it from the wall time, then refine.
    const UtcTime asIfUtc{local.time_since_epoch()};
    const UtcTime guess = asIfUtc - Device::UtcOffset(asIfUtc);
    return asIfUtc - Device::UtcOffset(guess);
}

LocalTime UtcToLocal(UtcTime utc) { return LocalTime{(utc + Device::UtcOffset(utc)).time_since_epoch()}; }

std::optional<std::int64_t> ParseInt64(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12x", an empty text, a leading space and a value beyond
    // 64 bits all give no result.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}
}  // namespace

void DailyRewardManager::Awake() { ClaimRunLongInstance(instance, this, DuplicateRemoval::EndOfFrame); }

std::int64_t DailyRewardManager::Encode(LocalTime moment) {
    const std::int64_t utcTicks = LocalToUtc(moment).time_since_epoch().count() + ticksBefore1970;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(utcTicks) & tickBits) | localKindBit);
}

// A value without the local-time mark is a plain wall-clock tick count.
std::optional<DailyRewardManager::StoredMoment> DailyRewardManager::DecodeStored(const std::string& stored) {
    const std::optional<std::int64_t> value = ParseInt64(stored);
    if (!value) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(*value);
    // 62 bits of ticks from the year 1 stay far inside the clock's range, offsets included.
    const std::int64_t sinceEpoch = static_cast<std::int64_t>(bits & tickBits) - ticksBefore1970;
    return StoredMoment{TimeSpan{sinceEpoch}, (bits & localKindBit) != 0};
}

DailyRewardManager::LocalTime DailyRewardManager::ToLocal(StoredMoment moment) {
    if (!moment.utc) return LocalTime{moment.sinceEpoch};
    return UtcToLocal(UtcTime{moment.sinceEpoch});
}

std::optional<LocalTime> DailyRewardManager::Decode(const std::string& stored) {
    const std::optional<StoredMoment> moment = DecodeStored(stored);
    if (!moment) return std::nullopt;
    return ToLocal(*moment);
}

// An unreadable stored text counts as "due now", so the player can still take the gift,
// which writes a valid moment over it.
DailyRewardManager::LocalTime DailyRewardManager::NextRewardTime() {
    const std::string stored = PlayerPrefs::GetString(NextRewardTimePPK, "");
    if (stored.empty()) return Device::Now();
    if (stored != decodedText) {
        decodedText = stored;
        decodedMoment = DecodeStored(stored);
    }
    if (!decodedMoment) {
        WarnUnreadable(stored);
        return Device::Now();
    }
    return PutRightIfTooFarAhead(ToLocal(*decodedMoment));
}

// No gift is ever stored more than one wait ahead: such a moment was taken from a clock set
// ahead and put right since. It would block the gift until that date; one wait from now is
// what the player was promised.
DailyRewardManager::LocalTime DailyRewardManager::PutRightIfTooFarAhead(LocalTime stored) {
    const LocalTime now = Device::Now();
    const TimeSpan ahead = stored - now;
    if (ahead <= Wait()) return stored;
    const auto hours = std::chrono::floor<std::chrono::hours>(ahead).count();
    Log::Warning("The stored next gift time under " + NextRewardTimePPK + " is " + std::to_string(hours) +
                 " hours ahead of the clock, more than one wait; the gift falls due one wait from now instead.");
    SaveNextRewardTime(now + Wait());
    return now + Wait();
}

DailyRewardManager::TimeSpan DailyRewardManager::Wait() const {
    return std::chrono::hours(rewardHours) + std::chrono::minutes(rewardMinutes) + std::chrono::seconds(rewardSeconds);
}

void DailyRewardManager::WarnUnreadable(const std::string& stored) {
    // Repeated queries of the same bad text log once; a different bad text logs again.
    if (stored == lastUnreadableText) return;
    lastUnreadableText = stored;
    Log::Warning("The stored next gift time \"" + stored + "\" under " + NextRewardTimePPK +
                 " is not a readable moment; the gift counts as due and taking it stores a new time.");
}

DailyRewardManager::TimeSpan DailyRewardManager::TimeUntilNextReward() {
    // Read before the clock below: when NextRewardTime falls back to the current time, the second
    // reading is normally the same or later, so the difference is not positive and the gift is
    // due.
    const LocalTime next = NextRewardTime();
    return SinceEpoch(next) - SinceEpoch(Device::Now());
}

bool DailyRewardManager::CanRewardNow() { return TimeUntilNextReward() <= TimeSpan::zero(); }

int DailyRewardManager::GetRandomReward() {
    if (drawnReward) return std::exchange(drawnReward, std::nullopt).value();
    return DrawReward();
}

int DailyRewardManager::DrawReward() const {
    const int drawn = Random::Range(minRewardValue, maxRewardValue + 1);
    return drawn / 5 * 5;
}

// The gift is drawn here, one draw as before, so that the coins it owes go to the disk in the
// same save as the timer: a run killed between the two can neither lose them nor pay twice.
void DailyRewardManager::ResetNextRewardTime() {
    drawnReward = DrawReward();
    if (CoinManager* wallet = CoinManager::Instance()) wallet->OweGift(*drawnReward);
    SaveNextRewardTime(Device::Now() + Wait());
}

void DailyRewardManager::SaveNextRewardTime(LocalTime moment) {
    PlayerPrefs::SetString(NextRewardTimePPK, std::to_string(Encode(moment)));
    // Forces the new time to disk at once, so that closing the game does not bring the old due
    // time back.
    PlayerPrefs::Save();
}

}  // namespace knifeByFernhollow
