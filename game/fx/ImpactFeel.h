#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class CameraShake;
class ScreenFlash;

// How hard one moment hits: a shake of the camera (reach in world units, time), a flash of the
// whole screen (colour, time) and a vibration (milliseconds, strength 0..1). The player's
// comfort switches (ComfortSettings) take the shake and the flash away and allow the vibration.
struct ImpactFeel {
    float shake = 0;
    float shakeTime = 0;
    Color flash = {1, 1, 1, 0};
    float flashTime = 0;
    int pulse = 0;
    float pulseStrength = 0;
    // Either may be left unset.
    Ref<CameraShake> camera;
    Ref<ScreenFlash> screen;

    void Land() const;
};
