/*
 * Stateless float helpers for constants, clamping, interpolation and angle wrapping. Lerp holds t
 * to 0..1, while LerpUnclamped lets it run past the ends.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Scalar helpers shared by the engine and the game.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Angle in degrees brought into [0, 360).
    static float Repeat360(float degrees) {
        float r = std::fmod(degrees, 360.0f);
        // fmod keeps the sign of its input, so -90 becomes 270 here.
        if (r < 0) r += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which is outside the range.
        return r >= 360.0f ? 0.0f : r;
    }
};
