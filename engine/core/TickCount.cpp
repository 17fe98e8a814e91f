/*
 * Hands out the current engine's tick count, which wraps at 2^32.
 */
#include "engine/core/TickCount.h"

#include "engine/core/Engine.h"

uint32_t TickCount() { return Engine::Current().TickCount(); }
