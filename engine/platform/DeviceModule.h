#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Rect.h"
#include "engine/platform/DeviceSettings.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/SleepTimeout.h"

// The device services of one engine: screen and safe area, frame rate, screen sleep, network
// reachability, application identifier, URLs, folders, files and the local clock. The program
// adds it to the engine and configures it; the window code installs its hooks; Device is the
// static facade the game uses. Thrown away with its engine, so every test starts fresh.
class DeviceModule : public EngineModule {
public:
    // The clock counts 100 ns ticks: ±29,000 years hold every date a device can be set to,
    // where the standard clock's nanoseconds (one C++ library's) end in 2262.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
    using LocalTime = std::chrono::local_time<Ticks>;
    using UtcClock = std::function<UtcTime()>;
    using UtcOffsetRule = std::function<std::chrono::seconds(UtcTime)>;

    explicit DeviceModule(DeviceSettings settings = {});

    // --- screen: pixels of the whole frame; the safe area is in those pixels, origin bottom-left
    int screenWidth() const { return width; }
    int screenHeight() const { return height; }
    void SetScreen(int widthPixels, int heightPixels);
    // The whole screen unless an override is set (--safe-area, or a platform that reports one).
    Rect safeArea() const;
    void SetSafeArea(Rect area);
    void ClearSafeArea();

    // --- frame rate and screen sleep, applied by the window loop
    // Frames per second the window loop aims for where the display does not pace it (no vsync);
    // 0 or less: the loop's own default.
    int targetFrameRate() const { return frameRate; }
    void SetTargetFrameRate(int framesPerSecond) { frameRate = framesPerSecond; }
    SleepTimeout sleepTimeout() const { return sleep; }
    void SetSleepTimeout(SleepTimeout value);
    // Called with each new value, and once with the current one when installed.
    void SetSleepTimeoutHook(std::function<void(SleepTimeout)> hook);

    // --- network: read from the interfaces at each call unless overridden (tests)
    NetworkReachability InternetReachability() const;
    void SetReachabilityOverride(std::optional<NetworkReachability> value) { reachabilityOverride = value; }

    // --- application
    const std::string& applicationIdentifier() const { return settings.applicationIdentifier; }
    // Hands the address to the desktop (SDL_OpenURL, no shell) when the settings allow it;
    // every address is recorded either way. False when it was not opened.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    // Asks the engine to quit after this frame.
    void Quit();

    // --- folders (the settings' folders, see ApplicationFolders), created on first request
    std::string temporaryCachePath();
    std::string persistentDataPath();

    // --- files; failures return false and log a warning naming the file
    bool FileExists(const std::string& path) const;
    bool DeleteFile(const std::string& path);
    // Replaces a regular file as a whole or creates it (AtomicFile): a failed write leaves an
    // earlier file as it was, and anything but a regular file at the path is refused.
    bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    // --- clock: UTC from the clock, local time = UTC + the offset valid at that moment. The
    // system clock is read in seconds and kept within the years 1 to 9999.
    UtcTime UtcNow() const;
    // At any system time point (a nanosecond one too).
    template <class Duration>
    std::chrono::seconds UtcOffset(std::chrono::sys_time<Duration> at) const {
        return OffsetAt(std::chrono::time_point_cast<Ticks>(at));
    }
    std::chrono::seconds UtcOffset() const { return OffsetAt(UtcNow()); }
    LocalTime Now() const;
    // Empty functions restore the system clock and the system's time zone. Any clock of system
    // time points will do (a nanosecond one too, within its years).
    void SetClock(UtcClock clock) { utcClock = std::move(clock); }
    template <class Clock>
    requires std::is_invocable_v<Clock&>
    void SetClock(Clock clock) {
        utcClock = [clock]() mutable { return std::chrono::time_point_cast<Ticks>(clock()); };
    }
    void SetUtcOffsetRule(UtcOffsetRule rule) { offsetRule = std::move(rule); }

private:
    std::chrono::seconds OffsetAt(UtcTime at) const;
    std::string EnsureFolder(const std::string& folder);

    DeviceSettings settings;
    int width;
    int height;
    std::optional<Rect> safeAreaOverride;
    int frameRate = -1;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
    std::function<void(SleepTimeout)> sleepHook;
    std::optional<NetworkReachability> reachabilityOverride;
    std::vector<std::string> openedUrls;
    std::string cacheFolder;
    std::string dataFolder;
    UtcClock utcClock;
    UtcOffsetRule offsetRule;
};
