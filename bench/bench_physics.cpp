// One physics step with the game's real bodies: a seeded autoplay run is stopped in play
// (range(0) frames in: knives stuck in the turning target, rim items, flying pieces), then its
// physics steps again and again with the target turning, through the engine (pushing poses,
// stepping, writing dynamic bodies back, finding trigger begins) and through a bare Box2D world
// holding the same active bodies and shapes, turning the target's carried bodies with
// SetTransform. Leaves out the game's behaviours and the trigger handlers' reactions (the
// frozen run's triggers have begun already). Prints the ratio at the end.
// Run: taskset -c 3 build/release/bench/bench_physics
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MeanTimeReporter.h"
#include "content/HeadlessGame.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
// Both sides take this same step of 0.02 s and the same turn, so their times compare like for
// like. 3 degrees per step is 150 degrees per simulated second.
constexpr float kStep = 0.02f;
constexpr float kTurnPerStep = 3.0f;  // degrees

// Parsed on the first call and kept until the program ends, so later benchmark set-ups reuse it
// instead of reading the file again.
const SceneData& Data() {
    static const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
    return data;
}

// The game stopped `frames` into a seeded autoplay run.
struct FrozenGame {
    // The pointers are looked up after the frames have run, so they refer to the scene as it
    // stands at the stop. Step needs a root object named "Target" to exist at that moment; if
    // several match, the last one found is used.
    explicit FrozenGame(int frames) : game(Folder(), Data(), true) {
        game.RunFrames(frames);
        physics = game.engine().GetModule<PhysicsModule>();
        for (GameObject* root : game.engine().ActiveScene().GetRootGameObjects())
            if (root->name == "Target") target = root->transform();
    }
    // The process id keeps parallel runs apart, and emptying the folder keeps earlier saves from
    // changing the seeded run. It is static because it is called while the game member is still
    // being built.
    static std::filesystem::path Folder() {
        auto folder = std::filesystem::temp_directory_path() / ("bench-physics-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        return folder;
    }
    // The turn comes first, so the step that follows works with the target's new pose.
    void Step() {
        target->Rotate({0, 0, 1}, kTurnPerStep);
        physics->FixedStep(kStep);
    }
    // Owns the objects that the two pointers below refer to, so they are good only as long as this
    // member lives.
    HeadlessGame game;
    PhysicsModule* physics = nullptr;
    Transform* target = nullptr;
};

// Walks up the parent chain. The target counts as carried by itself, which is why MakeBody rules
// it out separately.
bool Carried(const Transform* t, const Transform* target) {
    for (; t; t = t->parent())
        if (t == target) return true;
    return false;
}

// The same active bodies and shapes in a bare Box2D world.
struct BareWorld {
    // The target is set first because MakeBody compares against it. Rigidbodies get their bodies
    // before the colliders are visited, so a collider finds its owner's body; one without a
    // rigidbody gets a static body of its own, keyed by its own transform.
    explicit BareWorld(FrozenGame& game) {
        target = game.target;
        for (Rigidbody2D* rb : game.game.engine().FindObjectsOfType<Rigidbody2D>())
            bodies[rb->transform()] = MakeBody(rb->transform(), rb);
        for (Collider2D* c : game.game.engine().FindObjectsOfType<Collider2D>()) {
            if (!c->enabled()) continue;
            Rigidbody2D* rb = c->attachedRigidbody();
            Transform* owner = rb ? rb->transform() : c->transform();
            // A new owner inserts a null entry here, filled through the reference on the next
            // line. MakeBody must not touch the map, or it could add an entry of its own behind
            // this one.
            b2Body*& body = bodies[owner];
            if (!body) body = MakeBody(owner, rb);
            AddShape(body, owner, *c);
        }
        // Asks with count first, because a plain lookup would insert a null body and raise the
        // "bodies" counter by one.
        targetBody = bodies.count(target) ? bodies[target] : nullptr;
    }
    // Copies the pose at the freeze into a new body and files it for Step: non-dynamic bodies
    // below the target go into carried, dynamic ones into the list read after each step. Dynamic
    // bodies also keep their velocity and gravity scale, so flying pieces go on flying.
    b2Body* MakeBody(Transform* t, Rigidbody2D* rb) {
        b2BodyDef def;
        def.type = !rb                                            ? b2_staticBody
                   : rb->bodyType() == RigidbodyType2D::Dynamic   ? b2_dynamicBody
                   : rb->bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                  : b2_staticBody;
        def.position.Set(t->position().x, t->position().y);
        // Box2D measures angles in radians, the transforms in degrees.
        def.angle = t->eulerAngles().z * Mathf::Deg2Rad;
        if (rb && def.type == b2_dynamicBody) {
            def.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
            def.gravityScale = rb->gravityScale();
        }
        b2Body* body = world.CreateBody(&def);
        if (def.type != b2_dynamicBody && t != target && Carried(t, target)) {
            // Stores the pose relative to the target by undoing the target's turn. With the target
            // at the origin turned 90 degrees, a body at (0, 2) gets local (2, 0), and its own 90
            // degrees become 0.
            b2Vec2 local = b2MulT(b2Rot(target->eulerAngles().z * Mathf::Deg2Rad),
                                  def.position - b2Vec2(target->position().x, target->position().y));
            carried.push_back({body, local, def.angle - target->eulerAngles().z * Mathf::Deg2Rad});
        }
        if (def.type == b2_dynamicBody) dynamic.push_back(body);
        return body;
    }
    // Box2D bodies have no scale, so the collider's world scale is worked into the shape itself,
    // and its position is given in the body's frame.
    void AddShape(b2Body* body, Transform* owner, Collider2D& c) {
        Vector3 scale = c.transform()->lossyScale();
        Vector3 at = c.transform()->position();
        b2Vec2 offset =
            body->GetLocalPoint(b2Vec2(at.x, at.y)) + b2Vec2(c.offset().x * scale.x, c.offset().y * scale.y);
        b2FixtureDef def;
        def.isSensor = c.isTrigger();
        def.density = 1;
        // Declared outside the branches because def.shape only points at one of them until
        // CreateFixture makes its own copy.
        b2PolygonShape box;
        b2CircleShape circle;
        b2ChainShape chain;
        if (auto* b = dynamic_cast<BoxCollider2D*>(&c)) {
            // SetAsBox takes half sizes: a size of 2 at scale 0.5 gives 0.5. The absolute value is
            // for mirrored objects, whose negative scale would give a negative extent.
            box.SetAsBox(std::fabs(b->size().x * scale.x) / 2, std::fabs(b->size().y * scale.y) / 2, offset, 0);
            def.shape = &box;
        } else if (auto* r = dynamic_cast<CircleCollider2D*>(&c)) {
            circle.m_radius = r->WorldRadius();
            circle.m_p = offset;
            def.shape = &circle;
        } else if (auto* e = dynamic_cast<EdgeCollider2D*>(&c)) {
            std::vector<b2Vec2> points;
            for (Vector2 p : e->points()) points.push_back(offset + b2Vec2(p.x * scale.x, p.y * scale.y));
            // A chain needs at least two points, and front() and back() below need a point to
            // return. The body stays in the world without this shape.
            if (points.size() < 2) return;
            chain.CreateChain(points.data(), int(points.size()), points.front(), points.back());
            def.shape = &chain;
        }
        (void)owner;
        // A collider of some other kind leaves the shape null and adds no fixture.
        if (def.shape) body->CreateFixture(&def);
    }
    void Step() {
        // Counts from 0, not from the target's angle at the freeze, so the first step puts the
        // target at 3 degrees. The carried poses are relative to it, so the group still turns as
        // one rigid piece.
        angle += kTurnPerStep * Mathf::Deg2Rad;
        if (targetBody) {
            // SetTransform places a body without simulating the movement. Each carried body is
            // then put back from its stored pose: local (2, 0) at 90 degrees lands 2 above the
            // target's centre.
            targetBody->SetTransform(targetBody->GetPosition(), angle);
            b2Rot turn(angle);
            for (const Carry& c : carried)
                c.body->SetTransform(targetBody->GetPosition() + b2Mul(turn, c.local), angle + c.angle);
        }
        // 8 velocity and 3 position iterations. The loop after it reads the dynamic bodies'
        // positions, the counterpart of the engine's write-back.
        world.Step(kStep, 8, 3);
        for (b2Body* body : dynamic) benchmark::DoNotOptimize(body->GetPosition());
    }
    struct Carry {
        b2Body* body;
        b2Vec2 local;
        float angle;
    };
    // The world owns the bodies and frees them with itself; the raw b2Body pointers below are
    // borrowed.
    b2World world{b2Vec2(0, -9.81f)};
    Transform* target = nullptr;
    b2Body* targetBody = nullptr;
    std::map<Transform*, b2Body*> bodies;
    std::vector<Carry> carried;
    std::vector<b2Body*> dynamic;
    float angle = 0;
};

// Building and running the game up to the stop happens before the loop, so only the steps are
// timed.
void BM_EngineStep(benchmark::State& state) {
    FrozenGame game(int(state.range(0)));
    for (auto _ : state) game.Step();
}

void BM_BareBox2DStep(benchmark::State& state) {
    FrozenGame game(int(state.range(0)));
    // Copied from a game stopped at the same frame as in BM_EngineStep, so both sides start from
    // the same bodies. The game itself is not stepped again.
    BareWorld bare(game);
    state.counters["bodies"] = double(bare.bodies.size());
    state.counters["carried"] = double(bare.carried.size());
    for (auto _ : state) bare.Step();
}

// 600: knives stuck in a turning target; 900: a target just broken, pieces flying.
BENCHMARK(BM_EngineStep)->Arg(600)->Arg(900);
BENCHMARK(BM_BareBox2DStep)->Arg(600)->Arg(900);
}  // namespace

int main(int argc, char** argv) {
    Log::SetVerbose(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings repeat the Arg values of the registrations, giving names such as
    // "BM_EngineStep/600"; a new Arg needs an entry here to get its ratio.
    for (const char* frame : {"600", "900"})
        reporter.PrintRatio(std::string("physics step at frame ") + frame, std::string("BM_EngineStep/") + frame,
                            std::string("BM_BareBox2DStep/") + frame, 1.3);
    benchmark::Shutdown();
    return 0;
}
