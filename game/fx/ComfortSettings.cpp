#include "game/fx/ComfortSettings.h"

#include "engine/platform/MotionPreference.h"
#include "engine/platform/PlayerPrefs.h"

namespace {
// Any stored value other than 0 counts as on, as a hand-edited file might hold it.
bool Switch(const std::string& key, bool absent) { return PlayerPrefs::GetInt(key, absent ? 1 : 0) != 0; }
}  // namespace

bool ComfortSettings::Vibration() { return Switch(vibrationKey, true); }

void ComfortSettings::SetVibration(bool on) { PlayerPrefs::SetInt(vibrationKey, on ? 1 : 0); }

bool ComfortSettings::ReducedMotion() {
    if (!PlayerPrefs::HasKey(reducedMotionKey)) return MotionPreference::SystemPrefersReducedMotion();
    return Switch(reducedMotionKey, false);
}

void ComfortSettings::SetReducedMotion(bool on) { PlayerPrefs::SetInt(reducedMotionKey, on ? 1 : 0); }
