#pragma once
#include <cstdint>

// xorshift128: small, fast and reproducible from a seed.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0x2545F491u) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t NextUInt();

    // [min, max): max excluded; min when max <= min.
    int Range(int min, int max);
    // [min, max]: both ends included.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float value();

    // Maps 24 random bits onto [0, 1] so that 0 and 2^24 - 1 give exactly 0 and 1.
    static float UnitFromBits(uint32_t bits24);

private:
    uint32_t s[4];
};
