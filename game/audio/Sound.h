#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

// One named sound of the sound service. The service counts the plays of the entry begun in the
// last 0.7 clip lengths here, so every caller of one entry shares the same count.
struct Sound {
    std::shared_ptr<AudioClip> clip;
    std::int32_t simultaneousPlayCount = 0;  // changed by the sound service only
};
