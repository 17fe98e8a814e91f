#pragma once
#include <string>

class AudioSource;

// One play the mixer started, kept so that tests can see what sounded and when.
struct PlayRecord {
    std::string clipName;
    const AudioSource* source = nullptr;  // identity only: may be gone by the time it is read
    float volumeScale = 1;                // the one-shot's scale (1 for Play)
    float pitch = 1;                      // its playback rate (PlayVariation)
    bool oneShot = false;
    double time = 0;  // game time of the start
};
