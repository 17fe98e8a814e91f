/*
 * Plays one impact; the vibration comes first because reduced motion ends the method before the
 * shake and the flash.
 */
#include "game/fx/ImpactFeel.h"

#include "engine/fx/CameraShake.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/platform/Haptics.h"
#include "game/fx/ComfortSettings.h"

void ImpactFeel::Land() const {
    if (ComfortSettings::Vibration()) Haptics::Pulse(pulse, pulseStrength);
    if (ComfortSettings::ReducedMotion()) return;
    if (camera) camera->Shake(shake, shakeTime);
    if (screen) screen->Flash(flash, flashTime);
}
