/*
 * Play appends a burst to one particle list, Update moves and ages that list and drops the dead,
 * and DrawWorld paints what is left. Enabling and disabling only register the emitter with the
 * render module and leave the list alone. Positions are stored in world space, so drawing needs
 * only the view, not the emitter's transform.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"

void ParticleSystem::Awake() {
    // Seeded from the object's identity: reproducible within a run, independent of Random.
    rng.InitState(static_cast<uint32_t>(GetInstanceID() * 2654435761u) ^ 0x9E3779B9u);
    // Must follow the seeding, since the burst draws its angles, speeds and lifetimes from rng.
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (RenderModule* module = RenderModule::Current()) module->Register(this);
}

void ParticleSystem::OnDisable() {
    if (RenderModule* module = RenderModule::Current()) module->Unregister(this);
}

void ParticleSystem::PlayAt(Vector2 at) {
    transform()->SetPosition({at.x, at.y, 0});
    Play();
}

void ParticleSystem::Play() {
    Transform* t = transform();
    Vector2 origin = t->position();
    Vector3 up = t->up();
    float baseAngle = std::atan2(up.y, up.x);
    float lifetime = startLifetime * startLifetimeMultiplier;
    // Also keeps a negative burstCount from turning into a huge size in the reserve below.
    if (lifetime <= 0 || burstCount <= 0) return;
    particles.reserve(particles.size() + static_cast<size_t>(burstCount));
    for (int i = 0; i < burstCount; ++i) {
        // Half the spread falls to each side: with up at 90 degrees, a spreadAngle of 60 gives
        // directions from 60 to 120.
        float angle = baseAngle + rng.Range(-0.5f, 0.5f) * spreadAngle * Mathf::Deg2Rad;
        float speed = rng.Range(startSpeedMin, startSpeedMax);
        float spin = spinSpeedMax * rng.Range(-1.0f, 1.0f);
        // A lifetime of 0.6 with a jitter of 0.3 gives 0.42 to 0.6 seconds; the clamp keeps a
        // jitter above 1 from making it negative.
        float life = lifetime * (1 - Mathf::Clamp01(lifetimeJitter) * rng.value());
        particles.push_back(
            {origin, Vector2{std::cos(angle), std::sin(angle)} * speed, 0, life, rng.Range(0.0f, 360.0f), spin});
    }
}

void ParticleSystem::Stop() { particles.clear(); }

void ParticleSystem::Update() {
    if (particles.empty()) return;
    float dt = Time::deltaTime();
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // The dead leave in the same update that aged them, so age over lifetime stays below 1 in
    // DrawWorld.
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
}

void ParticleSystem::DrawWorld(const WorldView& view) {
    if (!sprite || !sprite->texture || particles.empty()) return;
    float longest = std::max(sprite->rect.width, sprite->rect.height);
    if (longest <= 0) return;
    for (const Particle& p : particles) {
        float t = p.age / p.lifetime;
        Color tint = Color::Lerp(startColor, endColor, t);
        float sizePx = Mathf::Lerp(startSize, endSize, t) * view.pixelsPerUnit;
        if (tint.a <= 0 || sizePx <= 0) continue;
        // The longer side gets sizePx and the other keeps the proportion: a 64 by 32 region at 50
        // pixels is drawn 50 by 25.
        float w = sprite->rect.width / longest * sizePx, h = sprite->rect.height / longest * sizePx;
        Vector2 centre = view.ToFrame(p.position);
        Graphics::DrawTexture(*sprite->texture, {.sourcePx = sprite->rect,
                                                 .destPx = {centre.x - w / 2, centre.y - h / 2, w, h},
                                                 .angleDegreesClockwise = p.angle,
                                                 .tint = tint});
    }
}
