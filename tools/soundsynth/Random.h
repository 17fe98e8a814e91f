#pragma once

#include <cstdint>

// Small seeded generator (splitmix64): the same recipe always renders the same samples,
// so builds are reproducible byte for byte.
class Random {
public:
    explicit Random(std::uint64_t seed);

    // Uniform in [-1, 1].
    double Bipolar();
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint64_t NextBits();

    std::uint64_t state;
};
