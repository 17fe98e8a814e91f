/*
 * Forwards each call to the DeviceModule of the current engine. The module is looked up anew every
 * time and nothing is kept here, so a change of engine takes effect with the next call.
 */
#include "engine/platform/Device.h"

#include <stdexcept>

#include "engine/core/Engine.h"

DeviceModule& Device::Module() {
    DeviceModule* module = Engine::Current().GetModule<DeviceModule>();
    if (!module) throw std::logic_error("the running engine has no DeviceModule");
    return *module;
}

int Device::screenWidth() { return Module().screenWidth(); }
int Device::screenHeight() { return Module().screenHeight(); }
Rect Device::safeArea() { return Module().safeArea(); }

int Device::targetFrameRate() { return Module().targetFrameRate(); }
void Device::SetTargetFrameRate(int framesPerSecond) { Module().SetTargetFrameRate(framesPerSecond); }
SleepTimeout Device::sleepTimeout() { return Module().sleepTimeout(); }
void Device::SetSleepTimeout(SleepTimeout value) { Module().SetSleepTimeout(value); }

NetworkReachability Device::InternetReachability() { return Module().InternetReachability(); }
// The module hands out a reference into its settings; the copy made here outlives the module.
std::string Device::applicationIdentifier() { return Module().applicationIdentifier(); }
bool Device::OpenURL(const std::string& url) { return Module().OpenURL(url); }
void Device::Quit() { Module().Quit(); }

// Not plain getters: the module tries to create the folder before it returns the path.
std::string Device::temporaryCachePath() { return Module().temporaryCachePath(); }
std::string Device::persistentDataPath() { return Module().persistentDataPath(); }
bool Device::FileExists(const std::string& path) { return Module().FileExists(path); }
bool Device::DeleteFile(const std::string& path) { return Module().DeleteFile(path); }
bool Device::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return Module().WriteAllBytes(path, bytes);
}

DeviceModule::LocalTime Device::Now() { return Module().Now(); }
DeviceModule::UtcTime Device::UtcNow() { return Module().UtcNow(); }
// Coarser time points convert to ticks by themselves; a nanosecond one must be cast by the caller,
// or passed to the module's own template.
std::chrono::seconds Device::UtcOffset(DeviceModule::UtcTime at) { return Module().UtcOffset(at); }
