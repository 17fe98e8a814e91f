#pragma once
#include <array>

#include "content/ParticlePreset.h"

// The named burst effects of the two scenes.
struct ParticlePresets {
    ParticlePreset hitSparks;      // where a knife strikes
    ParticlePreset appleBurst;     // an apple hit
    ParticlePreset bossExplosion;  // a beaten boss breaking up
    ParticlePreset unlockBurst;    // a knife bought in the shop
    ParticlePreset bounceSparks;   // a throw bouncing off a blocking object: a metal clink
    ParticlePreset breakCrumbs;    // a breaking target (its colours are the picture's own)
    ParticlePreset appleJuice;     // the juice of a burst apple
    ParticlePreset breakStars;     // stars drifting down the sky after a break

    struct Entry {
        const char* name;
        ParticlePreset ParticlePresets::*preset;
    };

    // The presets by name, for reading and checking them uniformly.
    static constexpr std::array<Entry, 8> Entries() {
        return {{
            {"hitSparks", &ParticlePresets::hitSparks},
            {"appleBurst", &ParticlePresets::appleBurst},
            {"bossExplosion", &ParticlePresets::bossExplosion},
            {"unlockBurst", &ParticlePresets::unlockBurst},
            {"bounceSparks", &ParticlePresets::bounceSparks},
            {"breakCrumbs", &ParticlePresets::breakCrumbs},
            {"appleJuice", &ParticlePresets::appleJuice},
            {"breakStars", &ParticlePresets::breakStars},
        }};
    }
};
