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
    // The celebrations of the milestones (each once): the first stage cleared, the first boss
    // beaten, every fifth boss, a new best stage and a knife unlocked.
    std::string firstStageCleared;
    std::string firstBossBeaten;
    std::string fifthBoss;
    std::string newBest;
    std::string newKnife;

    struct Entry {
        const char* name;
        std::string SceneClips::*clip;
    };

    // Every clip by its field name, for loading, checking and preloading them alike.
    static constexpr std::array<Entry, 13> Entries() {
        return {{
            {"continueCountdown", &SceneClips::continueCountdown},
            {"settingsClick", &SceneClips::settingsClick},
            {"settingsMusic", &SceneClips::settingsMusic},
            {"lastKnife", &SceneClips::lastKnife},
            {"stageClear", &SceneClips::stageClear},
            {"bossEntrance", &SceneClips::bossEntrance},
            {"bossDefeat", &SceneClips::bossDefeat},
            {"bossMusic", &SceneClips::bossMusic},
            {"firstStageCleared", &SceneClips::firstStageCleared},
            {"firstBossBeaten", &SceneClips::firstBossBeaten},
            {"fifthBoss", &SceneClips::fifthBoss},
            {"newBest", &SceneClips::newBest},
            {"newKnife", &SceneClips::newKnife},
        }};
    }
};
