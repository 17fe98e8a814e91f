/*
 * Copies a preset's look onto a particle emitter field by field, so one preset can dress several
 * emitters and later changes to an emitter leave the preset alone.
 */
#include "content/ParticlePreset.h"

#include "engine/fx/ParticleSystem.h"

namespace {
Color Rgba(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
}  // namespace

void ParticlePreset::Dress(ParticleSystem& emitter, std::shared_ptr<Sprite> sprite) const {
    // Moves the parameter, which is this call's own shared pointer.
    emitter.sprite = std::move(sprite);
    emitter.burstCount = burstCount;
    emitter.startLifetime = startLifetime;
    emitter.startLifetimeMultiplier = startLifetimeMultiplier;
    emitter.startSpeedMin = startSpeedMin;
    emitter.startSpeedMax = startSpeedMax;
    emitter.spreadAngle = spreadAngle;
    emitter.gravity = gravity;
    emitter.startColor = Rgba(startColor);
    emitter.endColor = Rgba(endColor);
    emitter.startSize = startSize;
    emitter.endSize = endSize;
    emitter.spinSpeedMax = spinSpeedMax;
}
