#pragma once

// What the system says about motion on screen: a browser's prefers-reduced-motion. Natively
// no desktop setting is read, so it answers false.
class MotionPreference {
public:
    static bool SystemPrefersReducedMotion();
};
