#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/SleepTimeout.h"

// Device services of the running engine (see DeviceModule). Throws std::logic_error when the
// running engine has no DeviceModule: a missing module is a set-up fault, not a device answer.
class Device {
public:
    static int screenWidth();
    static int screenHeight();
    static Rect safeArea();

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout value);

    static NetworkReachability InternetReachability();
    static std::string applicationIdentifier();
    static bool OpenURL(const std::string& url);
    static void Quit();

    static std::string temporaryCachePath();
    static std::string persistentDataPath();
    static bool FileExists(const std::string& path);
    static bool DeleteFile(const std::string& path);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    static DeviceModule::LocalTime Now();
    static DeviceModule::UtcTime UtcNow();
    static std::chrono::seconds UtcOffset(DeviceModule::UtcTime at);

    static DeviceModule& Module();
};
