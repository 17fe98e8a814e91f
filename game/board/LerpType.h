#pragma once
#include <cstdint>

// Easing curve identifiers held by the level tables; the values are stored in scene data,
// so they must never be renumbered. "Liner", not Linear: the scene data names curves by these
// names, kept letter for letter.
enum class LerpType : std::int32_t {
    Liner = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseInCubic = 4,
    EaseOutCubic = 5,
    EaseInOutCubic = 6,
    EaseInQuart = 7,
    EaseOutQuart = 8,
    EaseInOutQuart = 9,
    EaseInQuint = 10,
    EaseOutQuint = 11,
    EaseInOutQuint = 12,
};
