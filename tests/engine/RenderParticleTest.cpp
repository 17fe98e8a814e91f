/*
 * Checks how long a particle burst lives, how repeated bursts and stopping change it, and that
 * particles show in the frame without disturbing the game's random numbers. AddBurst sets up an
 * emitter with a fixed count and lifetime, and RunSeconds moves the engine on to either side of
 * the moment the burst should end.
 */
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "engine/fx/ParticleSystem.h"

namespace {
ParticleSystem* AddBurst(float lifetime, float multiplier) {
    GameObject* go = GameObject::Create("burst");
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->sprite = RenderTestWorld::SolidSprite(Color::white(), 8, 8);
    particles->burstCount = 20;
    particles->startLifetime = lifetime;
    particles->startLifetimeMultiplier = multiplier;
    // Without jitter each particle lives exactly lifetime times multiplier, so the count drops
    // from 20 to 0 at once.
    particles->lifetimeJitter = 0;
    return particles;
}

void RunSeconds(Engine& engine, float seconds) {
    // Adding 0.5 rounds to the nearest frame; a product just under 54 would otherwise be cut to
    // 53.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame();
}
}  // namespace

TEST(RenderParticles, BurstLivesForTheScaledLifetime) {
    RenderTestWorld world;
    ParticleSystem* particles = AddBurst(0.5f, 2.0f);  // lives 1 s
    world.engine->RunFrame();
    // Running a frame does not start the burst; only Play does.
    EXPECT_FALSE(particles->isPlaying());
    particles->Play();
    EXPECT_EQ(particles->particleCount(), 20);
    RunSeconds(*world.engine, 0.9f);
    EXPECT_EQ(particles->particleCount(), 20);
    EXPECT_TRUE(particles->isPlaying());
    // 0.9 s and 0.2 s make 1.1 s, past the 1 s lifetime.
    RunSeconds(*world.engine, 0.2f);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->isPlaying());
}

TEST(RenderParticles, StopClearsAndBurstsAddUp) {
    RenderTestWorld world;
    ParticleSystem* particles = AddBurst(1.0f, 1.0f);
    particles->Play();
    particles->Play();
    EXPECT_EQ(particles->particleCount(), 40);
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
}

TEST(RenderParticles, ParticlesDrawWithTheWorldAndLeaveTheGameRandomSequenceAlone) {
    auto firstDraws = [](bool withParticles) {
        RenderTestWorld world;
        // Seeded after the world is built, so numbers drawn while building it cannot matter.
        Random::InitState(42);
        if (withParticles) {
            ParticleSystem* particles = AddBurst(1.0f, 1.0f);
            // Without speed the particles stay at the origin, which is pixel (270, 480), and a
            // white end colour keeps them white.
            particles->startSpeedMin = particles->startSpeedMax = 0;
            particles->endColor = Color::white();
            particles->Play();
            CapturedFrame frame = world.DrawFrame();
            EXPECT_EQ(PixelAt(frame, 270, 480), Color::white()) << "particles at the emitter show";
        }
        return std::vector<float>{Random::value(), Random::value(), Random::value()};
    };
    EXPECT_EQ(firstDraws(false), firstDraws(true));
}
