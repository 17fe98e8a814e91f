#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RandomGenerator.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

// A burst emitter: Play() releases burstCount particles at the object's world position; each
// flies off at a random speed within a cone of spreadAngle degrees around the object's up,
// falls with gravity and fades from startColor/startSize to endColor/endSize over its
// lifetime (startLifetime * startLifetimeMultiplier, seconds of game time). Particles live in
// world space, so moving the emitter later leaves them where they are. Drawn with the world
// sprites by sortingOrder. Uses its own random generator, so effects never change the game's
// random sequence. Cost grows with live particles only.
class ParticleSystem : public Behaviour, public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;
    int burstCount = 12;
    float startLifetime = 0.6f;
    float startLifetimeMultiplier = 1.0f;
    // Each particle's lifetime is scaled by a random factor in [1 - lifetimeJitter, 1].
    float lifetimeJitter = 0.3f;
    float startSpeedMin = 2.0f;  // world units per second
    float startSpeedMax = 5.0f;
    float spreadAngle = 360.0f;  // degrees, centred on the object's up
    float gravity = 0.0f;        // world units per second², pulling down
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    float startSize = 0.25f;  // world units (the sprite's larger side)
    float endSize = 0.1f;
    float spinSpeedMax = 0.0f;  // degrees per second, random sign
    int sortingOrder = 10;
    bool playOnAwake = false;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Emits a burst (added to any particles still alive).
    void Play();
    // Moves the emitter to a world point and emits a burst there.
    void PlayAt(Vector2 at);
    // Removes every live particle at once.
    void Stop();
    // True from Play() until the last particle has died.
    bool isPlaying() const { return !particles.empty(); }
    int particleCount() const { return static_cast<int>(particles.size()); }

    int SortingOrder() const override { return sortingOrder; }
    uint64_t CreationOrder() const override { return GetInstanceID(); }
    void DrawWorld(const WorldView& view) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age;
        float lifetime;
        float angle;
        float spin;
    };

    RandomGenerator rng;
    std::vector<Particle> particles;
};
