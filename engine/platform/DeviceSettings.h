#pragma once
#include <string>

#include "engine/platform/ApplicationFolders.h"

// What the program decides about the device when it starts (from its command line).
struct DeviceSettings {
    // The application's reverse-domain identifier.
    std::string applicationIdentifier;
    // The frame in pixels (the window's drawable, or --size).
    int screenWidth = 540;
    int screenHeight = 960;
    // Resolved by the program (ApplicationFolders::Resolve). Left empty, files go to the current folder.
    ApplicationFolders folders;
    // False (headless runs, tests): OpenURL records the address without opening anything.
    bool openUrls = false;
};
