#pragma once
#include <array>
#include <string>

// Clip names (sound recipes, rendered to <name>.ogg) of the sound service's entries.
// An empty name leaves the entry without a clip; only the entries the game never plays,
// and the background music (which plays only when set), may stay empty.
struct SoundEntryClips {
    std::string background;
    std::string button;
    std::string throwKnife;
    std::string hitTarget;
    std::string hitCoin;
    std::string finishState;
    std::string bossExplode;
    std::string gameOver;
    std::string unlock;
    std::string rewarded;
    std::string tick;

    struct Entry {
        const char* name;
        std::string SoundEntryClips::*clip;
        bool needsClip;
    };

    // The entries by name, for reading and checking them uniformly.
    static constexpr std::array<Entry, 11> Entries() {
        return {{
            {"background", &SoundEntryClips::background, false},
            {"button", &SoundEntryClips::button, true},
            {"throwKnife", &SoundEntryClips::throwKnife, true},
            {"hitTarget", &SoundEntryClips::hitTarget, true},
            {"hitCoin", &SoundEntryClips::hitCoin, true},
            {"finishState", &SoundEntryClips::finishState, true},
            {"bossExplode", &SoundEntryClips::bossExplode, true},
            {"gameOver", &SoundEntryClips::gameOver, true},
            {"unlock", &SoundEntryClips::unlock, true},
            {"rewarded", &SoundEntryClips::rewarded, false},
            {"tick", &SoundEntryClips::tick, false},
        }};
    }
};
