#pragma once
#include <array>
#include <string>

// Clips set directly on scene audio sources rather than on the sound service: the continue
// panel's countdown, the settings panel's click and music sources, the sounds of the moments
// the service has no entry for, and the music of boss stages.
struct SceneClips {
    std::string continueCountdown;
    std::string settingsClick;
    std::string settingsMusic;
    std::string lastKnife;
    std::string stageClear;
    std::string bossEntrance;
    std::string bossDefeat;
    std::string bossMusic;

    struct Entry {
        const char* name;
        std::string SceneClips::*clip;
    };

    // Every clip by its field name, for loading, checking and preloading them alike.
    static constexpr std::array<Entry, 8> Entries() {
        return {{
            {"continueCountdown", &SceneClips::continueCountdown},
            {"settingsClick", &SceneClips::settingsClick},
            {"settingsMusic", &SceneClips::settingsMusic},
            {"lastKnife", &SceneClips::lastKnife},
            {"stageClear", &SceneClips::stageClear},
            {"bossEntrance", &SceneClips::bossEntrance},
            {"bossDefeat", &SceneClips::bossDefeat},
            {"bossMusic", &SceneClips::bossMusic},
        }};
    }
};
