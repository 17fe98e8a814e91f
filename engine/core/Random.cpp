/*
 * Forwards each call to the current engine's generator, so callers share one sequence and the
 * order of calls affects results.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

void Random::InitState(int seed) { Engine::Current().random.InitState(static_cast<uint32_t>(seed)); }
int Random::Range(int min, int max) { return Engine::Current().random.Range(min, max); }
float Random::Range(float min, float max) { return Engine::Current().random.Range(min, max); }
float Random::value() { return Engine::Current().random.value(); }
