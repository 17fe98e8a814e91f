#pragma once
#include <string>

// Clips set directly on scene audio sources rather than on the sound service: the continue
// panel's countdown, and the settings panel's click and music sources.
struct SceneClips {
    std::string continueCountdown;
    std::string settingsClick;
    std::string settingsMusic;
};
