/*
 * Steps a 64-bit counter and scrambles it for each draw; Unit keeps the top 53 bits, as many as a
 * double holds exactly.
 */
#include "Random.h"

Random::Random(std::uint64_t seed) : state(seed) {}

std::uint64_t Random::NextBits() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    return mixed ^ (mixed >> 31);
}

double Random::Unit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

double Random::Bipolar() { return Unit() * 2.0 - 1.0; }
