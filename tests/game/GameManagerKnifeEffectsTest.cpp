/*
 * Checks the effects and the background music that the manager plays. Hit effects and apple bursts
 * come from pools that grow while their members are in use and hand a member out again once its
 * lifetime has passed. Boss explosions are created anew, stay out of both pools and are
 * deactivated when done. Time passes by running frames, and the outcome is read from the pools,
 * the scene's root objects or the audio record.
 */
#include "tests/game/BoardTestWorld.h"

namespace {
class GameManagerKnifeEffectsTest : public BoardTestWorld {};

// The two pooled kinds behave alike: hit effects and apple bursts.
struct PooledKind {
    const char* name;
    // Plain function pointers suffice because the lambdas below capture nothing and get the
    // manager as an argument.
    void (*play)(GameManagerKnife&, Vector2);
    // Returns the manager's own list by reference, so the test sees it grow.
    std::vector<Ref<ParticleSystem>>& (*pool)(GameManagerKnife&);
};
const PooledKind pooledKinds[] = {
    {"hit", [](GameManagerKnife& m, Vector2 p) { m.PlayHitTargetParticle(p); },
     [](GameManagerKnife& m) -> std::vector<Ref<ParticleSystem>>& { return m.listHitTargetParticle; }},
    {"apple burst", [](GameManagerKnife& m, Vector2 p) { m.PlayCoinExplodeParticle(p); },
     [](GameManagerKnife& m) -> std::vector<Ref<ParticleSystem>>& { return m.listcoinExplodeParticle; }},
};

TEST_F(GameManagerKnifeEffectsTest, PooledEffectsAreReusedOnceTheirLifetimeHasPassed) {
    for (const PooledKind& kind : pooledKinds) {
        auto& pool = kind.pool(*manager);
        kind.play(*manager, {1, 2});
        ASSERT_EQ(pool.size(), 1u) << kind.name;
        // Points to the effect itself, not to its slot in the list, so it stays valid when the
        // list grows.
        ParticleSystem* first = pool[0].get();
        EXPECT_TRUE(first->gameObject()->activeSelf()) << kind.name;
        Vector3 p = first->transform()->position();
        EXPECT_NEAR(p.x, 1, 1e-5f);
        EXPECT_NEAR(p.y, 2, 1e-5f);
        // The expected angles are read back from a quaternion too, since one rotation has several
        // sets of angles: (180, 0, 0) is the same turn as (0, 180, 180).
        const Vector3 halfTurn = Quaternion::Euler(180, 0, 0).eulerAngles();
        const Vector3 e = first->transform()->eulerAngles();
        EXPECT_NEAR(e.x, halfTurn.x, 1e-3f) << "turned half a turn about the horizontal axis";
        EXPECT_NEAR(e.y, halfTurn.y, 1e-3f);
        EXPECT_NEAR(e.z, halfTurn.z, 1e-3f);

        kind.play(*manager, {0, 0});
        EXPECT_EQ(pool.size(), 2u) << kind.name << ": two within one lifetime";
        RunSeconds(0.55f);
        EXPECT_FALSE(first->gameObject()->activeSelf()) << kind.name << ": freed after its lifetime";
        kind.play(*manager, {3, 3});
        EXPECT_EQ(pool.size(), 2u) << kind.name << ": reused";
        EXPECT_EQ(pool[0].get(), first);
        EXPECT_TRUE(first->gameObject()->activeSelf());
    }
}

TEST_F(GameManagerKnifeEffectsTest, ZeroLifetimeFreesTheEffectOneFrameLater) {
    GiveEffectTemplates(manager, 0.0f);
    manager->PlayHitTargetParticle({0, 0});
    ParticleSystem* effect = manager->listHitTargetParticle.at(0).get();
    // Even with no lifetime the effect must be active right after the call, not skipped.
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    RunFrames(1);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(GameManagerKnifeEffectsTest, BossExplosionsAreFreshAndStayInTheScene) {
    manager->PlayBossExplodeParticle({0, 2});
    manager->PlayBossExplodeParticle({0, 2});
    std::vector<ParticleSystem*> explosions;
    // Searched among the scene's root objects because neither of the manager's pools holds them.
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* effect = root->GetComponent<ParticleSystem>()) explosions.push_back(effect);
    ASSERT_EQ(explosions.size(), 2u);
    EXPECT_NE(explosions[0], explosions[1]);
    EXPECT_TRUE(manager->listHitTargetParticle.empty());
    EXPECT_TRUE(manager->listcoinExplodeParticle.empty());
    RunSeconds(0.6f);
    for (ParticleSystem* effect : explosions)
        EXPECT_FALSE(effect->gameObject()->activeSelf()) << "inactive, not destroyed";
}

TEST_F(GameManagerKnifeEffectsTest, BackgroundMusicNeedsItsEntry) {
    // Drops whatever was recorded before, so an empty record means that the call itself played
    // nothing.
    audio->ClearRecord();
    manager->StartBackgroundMusic(0);
    RunFrames(2);
    EXPECT_TRUE(audio->Record().empty()) << "no background entry: nothing plays";

    // Borrows a clip that is already there. The earlier call must not start late now that an entry
    // exists, or the record would hold two sounds.
    sound->background.clip = sound->hitTarget.clip;
    manager->StartBackgroundMusic(0.5f);
    // 0.4 s is short of the 0.5 s delay; with the next 0.2 s it has passed.
    RunSeconds(0.4f);
    EXPECT_TRUE(audio->Record().empty());
    RunSeconds(0.2f);
    ASSERT_EQ(audio->Record().size(), 1u);
    EXPECT_NEAR(audio->Record()[0].volumeScale, 0.3f, 1e-5f);
}

}  // namespace
