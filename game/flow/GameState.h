#pragma once
#include <cstdint>

// The game manager's state; the values are part of the game's vocabulary and never renumbered.
enum class GameState : std::int32_t {
    Prepare = 0,
    Playing = 1,
    Revive = 2,
    GameOver = 3,
    FinishState = 4,
};
