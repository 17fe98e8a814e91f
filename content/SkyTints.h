#pragma once
#include <array>
#include <vector>

// The sky of each band of stages (one per row of the normal table, in its order) and the
// darker sky of every boss stage: tints of the sky picture and of its hills, RGBA in 0..1.
struct SkyTints {
    struct Sky {
        std::array<float, 4> sky{1, 1, 1, 1};
        std::array<float, 4> hills{1, 1, 1, 1};
    };
    std::vector<Sky> bands;
    Sky boss;
};
