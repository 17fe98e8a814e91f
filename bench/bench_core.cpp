// Cost of the engine core's hot paths: a frame of a busy scene, spawning and removing a small
// hierarchy, and resuming one routine.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0;
    int routineSteps = 0;
    void Update() override { ++ticks; }
    Routine Loop() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame{};
        }
    }
};

// A part of a spawned hierarchy that points at its root and at its neighbour, as game
// components do, so cloning has Refs to remap.
class Linked : public Behaviour {
public:
    Ref<Linked> root;
    Ref<GameObject> neighbour;
    Ref<Transform> anchor;
};

// One frame with 200 behaviours (trivial Update) and 50 routines waiting for the next frame.
void BM_RunFrame200Behaviours50Routines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
        if (i % 4 == 0) t->StartRoutine(t->Loop());
    }
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    state.counters["behaviours"] = static_cast<double>(engine.BehaviourCount());
    state.counters["routines"] = static_cast<double>(engine.routines.ActiveCount());
}
BENCHMARK(BM_RunFrame200Behaviours50Routines)->Unit(benchmark::kMicrosecond);

// The frame of an empty scene: the base cost inside the spawn benchmark below.
void BM_RunFrameEmpty(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(BM_RunFrameEmpty)->Unit(benchmark::kMicrosecond);

// Instantiate a 10-object template (20 components: 10 transforms, 10 behaviours with Refs),
// destroy the clone at once, and run the frame that frees its memory.
void BM_InstantiateAndDestroy10Objects(benchmark::State& state) {
    Engine engine;
    GameObject* root = GameObject::CreateTemplate("spawn");
    auto* rootLink = root->AddComponent<Linked>();
    GameObject* previous = root;
    for (int i = 1; i < 10; ++i) {
        GameObject* part = GameObject::Create("part", (i < 5 ? root : previous)->transform());
        auto* link = part->AddComponent<Linked>();
        link->root = rootLink;
        link->neighbour = previous;
        link->anchor = root->transform();
        previous = part;
    }
    for (auto _ : state) {
        Linked* clone = Instantiate(rootLink);
        Object::DestroyImmediate(clone->gameObject());
        engine.RunFrame();
    }
}
BENCHMARK(BM_InstantiateAndDestroy10Objects)->Unit(benchmark::kMicrosecond);

// The routine phase alone with 1000 routines waiting for the next frame; reports the cost of
// one resume.
void BM_RoutineResume(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    Engine engine;
    auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < kRoutines; ++i) t->StartRoutine(t->Loop());
    for (auto _ : state) {
        ++engine.time.frameCount;
        engine.routines.ResumeFrameWaits(engine.time.frameCount, engine.time.time, engine.time.realtimeSinceStartup);
    }
    state.counters["per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (t->routineSteps < kRoutines) state.SkipWithError("routines did not run");
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
