#pragma once
#include <cstdint>

// The small player state that follows the game; a new player starts as Die.
enum class PlayerState : std::int32_t {
    Prepare = 0,
    Living = 1,
    Die = 2,
};
