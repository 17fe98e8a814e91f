#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/RefRemapper.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimeState.h"
#include "engine/math/Quaternion.h"

// One run of the application: owns the scenes, the clock, the shared random generator, the
// routines and the modules, and plays one frame per RunFrame(). Exactly one Engine exists at a
// time; static facades (Time, Random, SceneManager, Object::Destroy, ...) reach it through
// Engine::Current().
//
// The frame. RunFrame() never blocks and plays these steps, in this order (the names are the
// ones the lifecycle tests log):
//    1 Clock             deltaTime = real elapsed time (window) or the fixed step (headless),
//                        capped at 1/3 s; time += deltaTime; frameCount++.
//    2 SceneLoad         a load asked for earlier: the modules' SceneLoading, then the old
//                        scene's non-persistent objects go (OnDisable, OnDestroy) and the new
//                        scene is built (Awake, OnEnable, in builder order).
//    3 Start             pending Start calls, in creation order.
//    4 FixedSteps        while fixedTime + fixedDeltaTime <= time, each step: FixedUpdate, then
//                        Physics (the modules' FixedStep: the physics step and its trigger
//                        callbacks), then the routines waiting for the physics step.
//    5 Input             the modules' SampleInput: this frame's presses; UI clicks delivered.
//    6 Update            every active, enabled behaviour, in creation order.
//    7 Routines          those waiting for the next frame and those whose wait has run out.
//    8 LateUpdate
//    9 DeferredDestroys  Destroy(obj) of this frame and Destroy(obj, t) come due: OnDisable,
//                        OnDestroy, every Ref reads null; the memory is kept until step 13.
//   10 Render            the modules' Render: world sprites, then the UI.
//   11 EndOfFrame        routines waiting for the end of the frame (a capture sees the frame).
//   12 Present           the modules' Present.
//   13 Graveyard         the memory of every object destroyed this frame (at once or deferred)
//                        is freed; code running in any earlier step never touches freed memory.
//   14 FrameEnded        the modules' FrameEnded: everything the frame changed is in.
// An object made during a frame takes its Start in step 3 of the next one, before that frame's
// fixed steps: Start always comes before the object's first FixedUpdate and physics step.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // --- scenes
    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    bool HasScene(const std::string& name) const { return builders.count(name) != 0; }
    // Carried out at the start of the next frame.
    void LoadScene(const std::string& name);
    Scene& ActiveScene() { return *activeScene; }

    // --- the frame
    void RunFrame();
    // Calls OnApplicationQuit and the modules' Quitting once; the destructor does it too.
    void Shutdown();
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // After a pause (a minimised window) the real clock restarts from now: no jump in time.
    void ResyncClock();

    // --- modules
    template <class M>
    M* AddModule(std::unique_ptr<M> module);
    template <class M>
    M* GetModule() const;

    // --- shared state
    TimeState time;
    RandomGenerator random;
    RoutineScheduler routines;
    const EngineOptions& options() const { return engineOptions; }
    uint32_t TickCount() const;

    // --- objects
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Fills `copies` with original -> copy for every object and component of the hierarchy.
    GameObject* Clone(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                      RefRemapper& copies);
    // Number of live behaviours (benchmarks and tests).
    size_t BehaviourCount() const;

    // Called by the object model (GameObject, Transform, Behaviour, Object).
    GameObject* AdoptObject(std::unique_ptr<GameObject> object, Transform* parent, bool asTemplate);
    void OnComponentAdded(Component* component);
    void OnHierarchyChanged(GameObject* root);
    void OnEnabledChanged(Behaviour* behaviour);
    void QueueDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    void MakePersistent(Object* object);

private:
    struct PendingDestroy {
        std::shared_ptr<ObjectHandle> handle;
        double due;
    };

    void AdvanceClock();
    void PerformSceneLoad();
    void RunStarts();
    void RunFixedSteps();
    template <class Call>
    void ForEachRunning(Call call);
    void RunDeferredDestroys();
    void ReleaseGraveyard();
    void SweepDead(std::vector<std::unique_ptr<GameObject>>& list);
    void ListRunning();

    void Deliver(GameObject& object);
    void DeliverComponent(Component& component, bool active, bool mayWake = true);
    void RefreshActive(GameObject& root, std::vector<GameObject*>& changed);
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void Bury(GameObject& object);
    void BuryTemplates(Scene& scene);
    Scene* SceneForNewObject(Transform* parent, bool asTemplate, bool& isTemplate);
    // Hands `object` to `scene`, as a template or a live object, under `parent`.
    GameObject* Place(std::unique_ptr<GameObject> object, Scene& scene, bool asTemplate, Transform* parent);
    std::vector<std::unique_ptr<GameObject>>* ListHolding(GameObject& object);
    void MoveTree(GameObject& root, Scene& to);
    void ListBehaviour(Behaviour& b);
    void RequeueStart(Behaviour& b);
    GameObject* CloneNode(const GameObject& source, Transform* parent, Scene* scene, bool asTemplate,
                          RefRemapper& copies, std::vector<GameObject*>& created);

    EngineOptions engineOptions;
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::optional<std::string> pendingLoad;
    Scene* buildingScene = nullptr;           // set while a builder runs: lifecycle calls wait for its end
    std::vector<GameObject*> createdInBuild;  // woken in this order once the builder is done

    std::vector<Behaviour*> behaviours;    // creation order
    std::vector<Behaviour*> pendingStart;  // creation order
    std::vector<Behaviour*> startBatch;    // the starts being run (RunStarts)
    size_t startAt = 0;                    // the one starting now; past the end outside RunStarts
    std::vector<size_t> running;           // see ListRunning; rebuilt when runningStale
    bool runningStale = true;
    bool somethingDied = false;  // the graveyard and the lists need a sweep at the frame's end
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    bool componentsToCompact = false;

    std::vector<std::unique_ptr<EngineModule>> modules;
    std::shared_ptr<const ClockSource> clock;
    std::chrono::steady_clock::time_point clockStart;
    std::chrono::steady_clock::time_point lastFrame;
    bool quitRequested = false;
    bool shutDown = false;
};

template <class M>
M* Engine::AddModule(std::unique_ptr<M> module) {
    M* raw = module.get();
    modules.push_back(std::move(module));
    return raw;
}

template <class M>
M* Engine::GetModule() const {
    for (const auto& m : modules)
        if (auto* typed = CachedCast<M>(m.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        for (const auto& go : scene->objects)
            if (go->IsAlive() && (includeInactive || go->activeInHierarchy()))
                for (T* c : go->template GetComponents<T>()) found.push_back(c);
    return found;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) {
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        for (const auto& go : scene->objects)
            if (go->IsAlive() && (includeInactive || go->activeInHierarchy()))
                if (T* c = go->template GetComponent<T>()) return c;
    return nullptr;
}

// Clones `original` (a game object or a component of one) with its whole hierarchy; every Ref
// that pointed inside the original points into the copy. Returns the matching part of the copy,
// placed at `position` / `rotation` when they are given.
template <class T>
T* InstantiateAt(T* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    GameObject* source = nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>) source = original;
    else source = original->gameObject();
    RefRemapper copies;
    Engine::Current().Clone(source, parent, position, rotation, copies);
    return static_cast<T*>(copies.CopyOf(original));
}

template <class T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

template <class T>
T* Instantiate(T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return InstantiateAt(original, parent, &position, &rotation);
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
