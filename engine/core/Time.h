#pragma once
#include <cstdint>

// Read access to the running engine's clock. Inside FixedUpdate, deltaTime is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static uint64_t frameCount();
};
