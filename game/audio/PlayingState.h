#pragma once
#include <cstdint>

// Where the music started through the sound service stands.
enum class PlayingState : std::int32_t {
    Playing = 0,
    Paused = 1,
    Stopped = 2,
};
