#pragma once
// A small world for engine tests: a fresh Engine on the fixed 1/60 s clock, a shared call log,
// a behaviour that records its lifecycle into it and a module that records the frame's hooks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/EngineModule.h"

struct CallLog {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

// Logs "label:Awake", "label:OnEnable", ... Optional hooks let a case act from inside a phase.
class Recorder : public Behaviour {
public:
    CallLog* log = nullptr;
    std::string label;
    bool loopRoutine = false;  // Start begins a routine that logs "label:Routine" once a frame
    bool logFixedUpdate = false;
    // Start begins routines that log "label:FixedStep" after each physics step and
    // "label:EndOfFrame" at each frame's end.
    bool stepRoutines = false;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (loopRoutine) StartRoutine(LogEachFrame(), "loop");
        if (stepRoutines) {
            StartRoutine(LogEachFixedStep(), "fixed");
            StartRoutine(LogEachEndOfFrame(), "end");
        }
    }
    void FixedUpdate() override {
        if (logFixedUpdate) Note("FixedUpdate");
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    Routine LogEachFrame() {
        for (;;) {
            Note("Routine");
            co_await NextFrame{};
        }
    }
    Routine LogEachFixedStep() {
        for (;;) {
            co_await FixedStep{};
            Note("FixedStep");
        }
    }
    Routine LogEachEndOfFrame() {
        for (;;) {
            co_await EndOfFrame{};
            Note("EndOfFrame");
        }
    }
    void Note(const std::string& what) {
        if (log) log->Add(label + ":" + what);
    }
};

// Records the engine's module hooks under the names of the frame's steps (Engine.h):
// "Render" always; "Physics", "Present", "SceneLoad" and "Input" when asked.
class FrameProbe : public EngineModule {
public:
    explicit FrameProbe(CallLog& calls) : log(calls) {}
    bool logPhysics = false;
    bool logPresent = false;
    bool logSceneLoad = false;
    bool logInput = false;
    void FixedStep(float) override {
        if (logPhysics) log.Add("Physics");
    }
    void SceneLoading() override {
        if (logSceneLoad) log.Add("SceneLoad");
    }
    void SampleInput() override {
        if (logInput) log.Add("Input");
    }
    void Render() override { log.Add("Render"); }
    void Present() override {
        if (logPresent) log.Add("Present");
    }

private:
    CallLog& log;
};

class EngineTestWorld : public ::testing::Test {
public:  // table-driven cases script the world from lambdas
    EngineTestWorld() : engine(std::make_unique<Engine>(EngineOptions{})) {
        probe = engine->AddModule(std::make_unique<FrameProbe>(log));
    }

    // A new active object carrying a Recorder. Outside a scene build AddComponent wakes the
    // component at once, so the object stays off until the Recorder knows its log.
    Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr, bool loopRoutine = false) {
        GameObject* go = GameObject::Create(label, parent);
        go->SetActive(false);
        Recorder* r = Configure(go->AddComponent<Recorder>(), label);
        r->loopRoutine = loopRoutine;
        go->SetActive(true);
        return r;
    }
    // A template carrying a Recorder (clones log under the same label).
    Recorder* MakeRecorderTemplate(const std::string& label) {
        GameObject* go = GameObject::CreateTemplate(label);
        return Configure(go->AddComponent<Recorder>(), label);
    }
    Recorder* Configure(Recorder* r, const std::string& label) {
        r->log = &log;
        r->label = label;
        return r;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }

    CallLog log;
    std::unique_ptr<Engine> engine;
    FrameProbe* probe = nullptr;
};

using Calls = std::vector<std::string>;
