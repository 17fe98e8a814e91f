/*
 * Keeps the device state of one engine and answers from it, turning to the system for what it does
 * not hold. Overrides and installed functions come first: a set safe area, reachability, clock or
 * offset rule replaces the system's answer. Local time is built from UtcNow and OffsetAt, so
 * replacing either one changes Now as well. File and folder failures are logged here and do not
 * throw.
 */
#include "engine/platform/DeviceModule.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/NetworkInterfaces.h"

namespace fs = std::filesystem;

namespace {
// An unset folder is the current one.
std::string FolderOrCurrent(const fs::path& folder) { return folder.empty() ? "." : folder.string(); }

using Ticks = DeviceModule::Ticks;
using UtcTime = DeviceModule::UtcTime;

std::chrono::seconds SystemUtcOffset(UtcTime at) {
    // Floor, not truncation: half a second before 1970 belongs to second -1, not 0.
    std::time_t t = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

// 0001-01-01 and 9999-12-31 23:59:59 UTC: a clock set beyond reads as the end it passed.
constexpr std::int64_t firstSecond = -62'135'596'800;
constexpr std::int64_t lastSecond = 253'402'300'799;

// In seconds and ticks, so no nanosecond count can overflow whatever the clock is set to.
UtcTime SystemUtcNow() {
    // Zeroed, so a failed read gives the start of 1970 instead of random memory.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t second = std::clamp<std::int64_t>(now.tv_sec, firstSecond, lastSecond);
    // Whole ticks only: 999,999,999 ns become 9,999,999 ticks, still short of the next second.
    return UtcTime{std::chrono::seconds(second) + Ticks(now.tv_nsec / 100)};
}
}  // namespace

// The argument is moved from first, so the other members read `settings`; that relies on
// `settings` being declared before them.
DeviceModule::DeviceModule(DeviceSettings deviceSettings)
    : settings(std::move(deviceSettings)),
      width(settings.screenWidth),
      height(settings.screenHeight),
      cacheFolder(FolderOrCurrent(settings.folders.cache)),
      dataFolder(FolderOrCurrent(settings.folders.data)) {}

// Both sides change or neither does: 0 x 960 keeps the previous width and height.
void DeviceModule::SetScreen(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::Warning("ignored a screen size of " + std::to_string(widthPixels) + " x " + std::to_string(heightPixels));
        return;
    }
    width = widthPixels;
    height = heightPixels;
}

Rect DeviceModule::safeArea() const {
    // Without an override the area follows each SetScreen; an override stays as it was set,
    // whatever the new size.
    return safeAreaOverride.value_or(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
}

void DeviceModule::SetSafeArea(Rect area) { safeAreaOverride = area; }
void DeviceModule::ClearSafeArea() { safeAreaOverride.reset(); }

void DeviceModule::SetSleepTimeout(SleepTimeout value) {
    sleep = value;
    if (sleepHook) sleepHook(sleep);
}

// An installed hook learns a value set before it came; an empty function removes the hook.
void DeviceModule::SetSleepTimeoutHook(std::function<void(SleepTimeout)> hook) {
    sleepHook = std::move(hook);
    if (sleepHook) sleepHook(sleep);
}

NetworkReachability DeviceModule::InternetReachability() const {
    if (reachabilityOverride) return *reachabilityOverride;
    return NetworkInterfaces::Judge(NetworkInterfaces::List());
}

bool DeviceModule::OpenURL(const std::string& url) {
    // Recorded before the settings are asked, so refused and failed addresses are listed too.
    openedUrls.push_back(url);
    if (!settings.openUrls) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void DeviceModule::Quit() {
    if (Engine::Exists()) Engine::Current().Quit();
}

std::string DeviceModule::temporaryCachePath() { return EnsureFolder(cacheFolder); }
std::string DeviceModule::persistentDataPath() { return EnsureFolder(dataFolder); }

// Returns the path even when the folder could not be made; the caller then fails at its own file
// access.
std::string DeviceModule::EnsureFolder(const std::string& folder) {
    if (const std::error_code error = ApplicationFolders::MakeFolder(folder))
        Log::Warning("cannot create the folder " + folder + ": " + error.message());
    return folder;
}

bool DeviceModule::FileExists(const std::string& path) const {
    std::error_code error;
    // With an error code nothing is thrown: a missing or unreadable path is simply false, and so
    // is a folder.
    return !path.empty() && fs::is_regular_file(path, error);
}

bool DeviceModule::DeleteFile(const std::string& path) {
    std::error_code error;
    // Checked first because fs::remove would delete an empty folder.
    if (fs::is_directory(path, error)) {
        Log::Warning("cannot delete " + path + ": it is a folder");
        return false;
    }
    // A missing file is no error to fs::remove, so deleting it counts as success.
    fs::remove(path, error);
    if (error) {
        Log::Warning("cannot delete " + path + ": " + error.message());
        return false;
    }
    return true;
}

bool DeviceModule::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) {
        Log::Warning("cannot write a file without a name");
        return false;
    }
    std::string problem;
    if (AtomicFile::Write(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, problem)) return true;
    Log::Warning("cannot write " + path + ": " + problem);
    return false;
}

UtcTime DeviceModule::UtcNow() const { return utcClock ? utcClock() : SystemUtcNow(); }

std::chrono::seconds DeviceModule::OffsetAt(UtcTime at) const {
    return offsetRule ? offsetRule(at) : SystemUtcOffset(at);
}

// The clock is read once, so the offset belongs to the very moment it is added to: 12:00 UTC with
// an offset of 7200 s gives 14:00.
DeviceModule::LocalTime DeviceModule::Now() const {
    const auto utc = UtcNow();
    return LocalTime((utc + UtcOffset(utc)).time_since_epoch());
}
