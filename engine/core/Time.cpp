/*
 * Reads the current engine's clock afresh on every call. During a fixed step both delta times and
 * time() switch to the fixed values, so the same behaviour code works in either phase.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace {
const TimeState& Clock() { return Engine::Current().time; }
}  // namespace

float Time::deltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().unscaledDeltaTime; }
// Narrowing to float coarsens long runs: from 16384 s on, neighbouring values lie about 2 ms
// apart.
float Time::time() { return static_cast<float>(Clock().inFixedStep ? Clock().fixedTime : Clock().time); }
double Time::timeAsDouble() { return Clock().time; }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
uint64_t Time::frameCount() { return Clock().frameCount; }
