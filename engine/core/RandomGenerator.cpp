/*
 * Produces a repeatable number sequence from four words of state; integer and float ranges each
 * consume one NextUInt draw.
 */
#include "engine/core/RandomGenerator.h"

void RandomGenerator::InitState(uint32_t seed) {
    // Spread the seed over the four words; xorshift must never hold an all-zero state.
    uint32_t x = seed;
    for (uint32_t& word : s) {
        x = x * 1812433253u + 1u;
        word = x ^ (x >> 16);
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = s[3];
    uint32_t first = s[0];
    s[3] = s[2];
    s[2] = s[1];
    s[1] = first;
    t ^= t << 11;
    t ^= t >> 8;
    s[0] = t ^ first ^ (first >> 19);
    return s[0];
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For Range(3, 7) the span is 4, and
    // a draw of 10 gives 3 + 2 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::UnitFromBits(uint32_t bits24) {
    return static_cast<float>(bits24 & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// Keeps the upper 24 bits, as many as a float holds exactly.
float RandomGenerator::value() { return UnitFromBits(NextUInt() >> 8); }

float RandomGenerator::Range(float min, float max) {
    float t = value();
    // Returns max itself, since the formula below could round to a neighbouring value.
    if (t >= 1.0f) return max;
    return min + (max - min) * t;
}
