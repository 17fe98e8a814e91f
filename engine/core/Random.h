#pragma once
#include <cstdint>

// The engine's one shared generator (see RandomGenerator for the ranges).
class Random {
public:
    static void InitState(int seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
};
