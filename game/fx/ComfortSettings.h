#pragma once
#include <string>

// The player's comfort switches, kept in the preference store beside the sound switches:
// vibration (a short pulse when a knife sticks, a throw fails and a target breaks) and
// reduced motion (no shake, no full-screen flash, gentler pops). Read afresh at every use, so
// a switch flipped in the settings applies at the next moment of play.
class ComfortSettings {
public:
    // 1 = on, 0 = off; absent: on.
    static inline const std::string vibrationKey = "ComfortVibration";
    // 1 = on, 0 = off; absent: what the system asks for (a browser's prefers-reduced-motion).
    static inline const std::string reducedMotionKey = "ComfortReducedMotion";

    static bool Vibration();
    static void SetVibration(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
};
