#pragma once
#include <cstdint>

// Milliseconds since the machine started, as a 32-bit count. A headless run with a fixed seed
// derives it from game time instead, so whole runs replay exactly.
uint32_t TickCount();
