#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ParticleSystem;
struct Sprite;

// The look of one burst effect as the scene data sets it: what flies, how many, how fast and
// for how long, and how it fades. Colours are RGBA in 0..1; lengths are world units. The
// effect's layer stays with the object that carries it.
struct ParticlePreset {
    std::string picture;
    std::int32_t burstCount = 12;
    float startLifetime = 0.6f;
    float startLifetimeMultiplier = 1.0f;
    float startSpeedMin = 2.0f;
    float startSpeedMax = 5.0f;
    float spreadAngle = 360.0f;
    float gravity = 0.0f;
    std::array<float, 4> startColor{1, 1, 1, 1};
    std::array<float, 4> endColor{1, 1, 1, 0};
    float startSize = 0.25f;
    float endSize = 0.1f;
    float spinSpeedMax = 0.0f;

    // Gives `emitter` this look, drawing `sprite` (the loaded `picture`).
    void Dress(ParticleSystem& emitter, std::shared_ptr<Sprite> sprite) const;
};
