// One physics step under the game's typical load, through the engine and through a bare Box2D
// world holding the same bodies. Both run here; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include "MeanTimeReporter.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
constexpr float kStep = 0.02f;
constexpr float kTargetRadius = 1.6f;
constexpr Vector2 kTargetCentre{0, 3};
constexpr float kTurnPerStep = 3.0f;  // degrees
constexpr int kRimItems = 16;
constexpr int kStuckKnives = 10;
constexpr int kFlyingKnives = 5;  // 15 knives in all
constexpr int kDebris = 40;
constexpr int kStepsPerRound = 250;  // then the debris is thrown up again, so it never all sleeps
constexpr Vector2 kKnifeSize{0.3f, 1.5f};
constexpr float kPi = 3.14159265f;

Vector2 OnRim(int index, int count, float extra) {
    float a = 2 * kPi * static_cast<float>(index) / static_cast<float>(count);
    float r = kTargetRadius + extra;
    return {kTargetCentre.x + r * std::cos(a), kTargetCentre.y + r * std::sin(a)};
}
Vector2 DebrisStart(int i) { return {-3.0f + 0.15f * static_cast<float>(i), 6.0f + 0.3f * static_cast<float>(i % 7)}; }
float FlyingKnifeY(int step, int knife) { return -6.0f + 0.1f * static_cast<float>((step + 20 * knife) % 80); }
float FlyingKnifeX(int knife) { return -2.0f + static_cast<float>(knife); }

// ------------------------------------------------------------------ through the engine

struct EngineScene {
    Engine engine;
    PhysicsModule* physics = engine.AddModule(std::make_unique<PhysicsModule>());
    Transform* target = nullptr;
    std::vector<Transform*> flying;
    std::vector<Rigidbody2D*> debris;
    int step = 0;

    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    static GameObject* At(const std::string& name, Vector2 p, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition({p.x, p.y, 0});
        return go;
    }
    static void Knife(GameObject* go) {
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(kKnifeSize);
        box->SetIsTrigger(true);
        Body(go, RigidbodyType2D::Kinematic);
    }

    EngineScene() {
        GameObject* t = At("target", kTargetCentre);
        t->AddComponent<CircleCollider2D>()->SetRadius(kTargetRadius);
        Body(t, RigidbodyType2D::Kinematic);
        target = t->transform();
        for (int i = 0; i < kRimItems; ++i) {
            GameObject* item = At("item", OnRim(i, kRimItems, 0.1f), target);
            if (i % 2) item->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
            else item->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
            item->GetComponent<Collider2D>()->SetIsTrigger(true);
            Body(item, RigidbodyType2D::Static);
        }
        for (int i = 0; i < kStuckKnives; ++i) Knife(At("stuck", OnRim(i, kStuckKnives, 0.5f), target));
        for (int i = 0; i < kFlyingKnives; ++i) {
            GameObject* knife = At("flying", {FlyingKnifeX(i), FlyingKnifeY(0, i)});
            Knife(knife);
            flying.push_back(knife->transform());
        }
        At("ground", {0, -8})->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {5, 0}});
        for (int i = 0; i < kDebris; ++i) {
            GameObject* piece = At("debris", DebrisStart(i));
            piece->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.2f});
            debris.push_back(Body(piece, RigidbodyType2D::Dynamic));
        }
    }

    void Step() {
        if (++step % kStepsPerRound == 0)
            for (int i = 0; i < kDebris; ++i) {
                Vector2 p = DebrisStart(i);
                debris[i]->transform()->SetPosition({p.x, p.y, 0});
                debris[i]->SetVelocity({0, 0});
            }
        target->Rotate({0, 0, 1}, kTurnPerStep);
        for (int i = 0; i < kFlyingKnives; ++i) flying[i]->SetPosition({FlyingKnifeX(i), FlyingKnifeY(step, i), 0});
        physics->FixedStep(kStep);
    }
};

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.debris[0]->transform()->position());
}

// ------------------------------------------------------------------ bare Box2D

struct BareScene {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* target = nullptr;
    std::vector<std::pair<b2Body*, b2Vec2>> carried;  // bodies turning with the target, at their local offsets
    std::vector<b2Body*> flying;
    std::vector<b2Body*> debris;
    std::vector<b2Vec2> debrisPositions;
    float angle = 0;
    int step = 0;

    b2Body* Make(b2BodyType type, Vector2 p) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(p.x, p.y);
        return world.CreateBody(&def);
    }
    static void Attach(b2Body* body, const b2Shape& shape, bool sensor) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = sensor;
        body->CreateFixture(&def);
    }
    static b2PolygonShape Box(Vector2 size) {
        b2PolygonShape s;
        s.SetAsBox(size.x / 2, size.y / 2);
        return s;
    }
    static b2CircleShape Circle(float r) {
        b2CircleShape s;
        s.m_radius = r;
        return s;
    }
    void Carry(b2Body* body, Vector2 p) {
        carried.push_back({body, b2Vec2(p.x - kTargetCentre.x, p.y - kTargetCentre.y)});
    }

    BareScene() {
        target = Make(b2_kinematicBody, kTargetCentre);
        Attach(target, Circle(kTargetRadius), false);
        for (int i = 0; i < kRimItems; ++i) {
            Vector2 p = OnRim(i, kRimItems, 0.1f);
            b2Body* item = Make(b2_staticBody, p);
            if (i % 2) Attach(item, Box({0.4f, 0.4f}), true);
            else Attach(item, Circle(0.25f), true);
            Carry(item, p);
        }
        for (int i = 0; i < kStuckKnives; ++i) {
            Vector2 p = OnRim(i, kStuckKnives, 0.5f);
            b2Body* knife = Make(b2_kinematicBody, p);
            Attach(knife, Box(kKnifeSize), true);
            Carry(knife, p);
        }
        for (int i = 0; i < kFlyingKnives; ++i) {
            b2Body* knife = Make(b2_kinematicBody, {FlyingKnifeX(i), FlyingKnifeY(0, i)});
            Attach(knife, Box(kKnifeSize), true);
            flying.push_back(knife);
        }
        b2EdgeShape ground;
        ground.SetTwoSided(b2Vec2(-5, 0), b2Vec2(5, 0));
        Attach(Make(b2_staticBody, {0, -8}), ground, false);
        for (int i = 0; i < kDebris; ++i) {
            b2Body* piece = Make(b2_dynamicBody, DebrisStart(i));
            Attach(piece, Box({0.3f, 0.2f}), false);
            debris.push_back(piece);
        }
        debrisPositions.resize(debris.size());
    }

    void Step() {
        if (++step % kStepsPerRound == 0)
            for (int i = 0; i < kDebris; ++i) {
                Vector2 p = DebrisStart(i);
                debris[i]->SetTransform(b2Vec2(p.x, p.y), 0);
                debris[i]->SetLinearVelocity(b2Vec2(0, 0));
                debris[i]->SetAngularVelocity(0);
                debris[i]->SetAwake(true);
            }
        angle += kTurnPerStep * kPi / 180;
        b2Rot turn(angle);
        target->SetTransform(target->GetPosition(), angle);
        for (auto& [body, local] : carried) body->SetTransform(target->GetPosition() + b2Mul(turn, local), angle);
        for (int i = 0; i < kFlyingKnives; ++i)
            flying[i]->SetTransform(b2Vec2(FlyingKnifeX(i), FlyingKnifeY(step, i)), 0);
        world.Step(kStep, 8, 3);
        for (size_t i = 0; i < debris.size(); ++i) debrisPositions[i] = debris[i]->GetPosition();
    }
};

void BM_BareBox2DStep(benchmark::State& state) {
    BareScene scene;
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.debrisPositions[0]);
}

BENCHMARK(BM_EngineStep);
BENCHMARK(BM_BareBox2DStep);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("physics step", "BM_EngineStep", "BM_BareBox2DStep", 1.3);
    benchmark::Shutdown();
    return 0;
}
