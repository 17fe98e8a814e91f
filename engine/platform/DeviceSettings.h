#pragma once
#include <optional>
#include <string>

// What the program decides about the device when it starts (from its command line).
struct DeviceSettings {
    std::string applicationIdentifier = "com.fernhollow.knifegame";
    // The play area in pixels (the window's logical size, or --size).
    int screenWidth = 540;
    int screenHeight = 960;
    // --data-dir: persistent data goes there, the cache to <dataDir>/cache.
    std::optional<std::string> dataDir;
    // False (headless runs, tests): OpenURL records the address without opening anything.
    bool openUrls = false;
};
