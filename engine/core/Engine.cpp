/*
 * Drives the frame of one running game and owns the life of its objects, from creation and cloning
 * to destruction. RunFrame calls everything in a fixed order on the raw behaviour pointers in
 * `behaviours`, while each scene's lists own the objects. Activity changes first update the
 * hierarchy flags and only then go through Deliver to the lifecycle callbacks. Destroying only
 * marks an object dead; ReleaseGraveyard frees it near the frame's end, so pointers met earlier in
 * the frame stay readable and loops need only test IsAlive.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/SystemClock.h"

namespace {
Engine* currentEngine = nullptr;

bool EarlierCreated(const Behaviour* a, const Behaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); }
// Limits one measured frame step. After a stall of 2 s, game time moves on by a third of a second,
// which also bounds how many fixed steps that frame has to catch up.
constexpr float kMaxFrameStep = 1.0f / 3.0f;
}  // namespace

Engine::Engine(EngineOptions options)
    : random(options.randomSeed),
      engineOptions(options),
      activeScene(std::make_unique<Scene>("")),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad")),
      clock(options.clock ? options.clock : std::make_shared<SystemClock>()) {
    // Thrown before currentEngine is touched, and a constructor that throws runs no destructor, so
    // the engine already running stays current.
    if (currentEngine) throw std::logic_error("only one Engine may exist at a time");
    currentEngine = this;
    // currentEngine is already set here, so Current() works for anything the reset calls.
    StaticState::ResetAll();
    clockStart = lastFrame = clock->Now();
}

// Objects get their last callbacks while the modules and Current() still exist. The graveyard is
// freed before the modules, so destructors of objects can still reach them too; currentEngine goes
// last.
Engine::~Engine() {
    Shutdown();
    routines.StopAll();
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(root);
        BuryTemplates(*scene);
    }
    ReleaseGraveyard();
    modules.clear();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    if (!currentEngine) throw std::logic_error("no Engine is running");
    return *currentEngine;
}

bool Engine::Exists() { return currentEngine != nullptr; }

uint32_t Engine::TickCount() const {
    // With a seed the count follows game time: seed 1000 at 2.5 s gives 3500. Going through 64
    // bits first makes a long run wrap modulo 2^32 instead of overflowing the conversion from
    // double.
    if (engineOptions.tickSeed)
        return *engineOptions.tickSeed + static_cast<uint32_t>(static_cast<uint64_t>(time.time * 1000.0));
    return static_cast<uint32_t>(clock->Uptime().count());
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    builders[name] = std::move(builder);
}

// Only notes the request; the switch happens in step 2 of a frame. A later call before that
// replaces the name, and an unknown name leaves an earlier request standing.
void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene '" + name + "' is not registered; load ignored");
        return;
    }
    pendingLoad = name;
}

void Engine::PerformSceneLoad() {
    // Copied and cleared before any callback runs, so a LoadScene called by a dying object or by
    // the builder is kept as a new request for the next frame.
    std::string name = *pendingLoad;
    pendingLoad.reset();
    for (auto& m : modules) m->SceneLoading();
    // OnDisable/OnDestroy may create objects in the dying scene: repeat until none is left.
    for (auto roots = activeScene->GetRootGameObjects(); !roots.empty(); roots = activeScene->GetRootGameObjects())
        for (GameObject* root : roots) DestroyNow(root);
    BuryTemplates(*activeScene);
    // The old scene's objects are all dead now; the graveyard keeps them to the frame's end.
    SweepDead(activeScene->objects);
    // The scene is replaced on the next line, but `behaviours` and `pendingStart` may still point
    // into its objects. Moving them to the graveyard keeps that memory until ReleaseGraveyard has
    // dropped those pointers.
    SweepDead(activeScene->templates);
    activeScene = std::make_unique<Scene>(name);

    // While this is set, new objects without a parent go to this scene and no lifecycle callback
    // is delivered, so the first Awake already finds the whole scene built.
    buildingScene = activeScene.get();
    builders.at(name)(*activeScene);
    buildingScene = nullptr;

    // In creation order, also what the builder already moved to the persistent set.
    std::vector<GameObject*> built;
    // The swap also empties the member for the next load. Objects that an Awake below creates are
    // not added to it, since buildingScene is null again, and get their callbacks as they are
    // made.
    built.swap(createdInBuild);
    for (GameObject* go : built)
        if (go->IsAlive()) Deliver(*go);
}

// ---------------------------------------------------------------- the frame

void Engine::AdvanceClock() {
    // Game time moves by the capped step, real time by the whole one: after a stall of 2 s,
    // time.time gains a third of a second and realtimeSinceStartup 2 s. With fixedClock both gain
    // fixedFrameStep and the clock is not read.
    float step = engineOptions.fixedFrameStep;
    float real = step;
    if (!engineOptions.fixedClock) {
        auto now = clock->Now();
        real = std::chrono::duration<float>(now - lastFrame).count();
        lastFrame = now;
        step = std::min(real, kMaxFrameStep);
    }
    time.unscaledDeltaTime = step;
    time.deltaTime = step;
    time.time += step;
    time.realtimeSinceStartup = engineOptions.fixedClock
                                    ? time.realtimeSinceStartup + real
                                    : std::chrono::duration<double>(clock->Now() - clockStart).count();
    ++time.frameCount;
}

// Keeps the time that passed since the last frame out of the next measured step.
// realtimeSinceStartup still counts it, being measured from clockStart.
void Engine::ResyncClock() { lastFrame = clock->Now(); }

// The started, live, active and enabled behaviours, as positions in `behaviours`: the passes
// walk only these, not the objects switched off or never started.
void Engine::ListRunning() {
    // Positions stay valid while `behaviours` only grows. ReleaseGraveyard is where it shrinks,
    // and that marks this list stale.
    running.clear();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b->started && b->IsAlive() && b->isActiveAndEnabled()) running.push_back(i);
    }
    runningStale = false;
}

template <class Call>
void Engine::ForEachRunning(Call call) {
    if (runningStale) ListRunning();
    // Behaviours created during the pass are appended and are not started yet; one switched on
    // by a call is still reached if it comes later in creation order, as in a walk of them all.
    size_t i = 0;
    while (i < running.size()) {
        size_t at = running[i];
        Behaviour* b = behaviours[at];
        if (b->started && b->IsAlive() && b->isActiveAndEnabled()) call(*b);
        if (runningStale) {
            ListRunning();
            // Goes on at the first position after the one just called, even if that one has left
            // the list. With running {0, 2, 5} and at = 2, a call that switches 5 off and 3 on
            // gives {0, 2, 3}, and the walk continues at 3.
            i = static_cast<size_t>(std::upper_bound(running.begin(), running.end(), at) - running.begin());
        } else {
            ++i;
        }
    }
}

// The steps and their numbers are those of the frame in Engine.h.
void Engine::RunFrame() {
    AdvanceClock();                                                                    // 1 Clock
    // Comes before RunStarts, so the active behaviours of a new scene get Start and their first
    // Update in the frame that loads it.
    if (pendingLoad) PerformSceneLoad();                                               // 2 SceneLoad
    RunStarts();                                                                       // 3 Start
    RunFixedSteps();                                                                   // 4 FixedSteps
    for (auto& m : modules) m->SampleInput();                                          // 5 Input
    ForEachRunning([](Behaviour& b) { b.Update(); });                                  // 6 Update
    routines.ResumeFrameWaits(time.frameCount, time.time, time.realtimeSinceStartup);  // 7 Routines
    ForEachRunning([](Behaviour& b) { b.LateUpdate(); });                              // 8 LateUpdate
    // After all updates and before Render, so an object whose time is up still gets this frame's
    // LateUpdate but is gone from what is drawn.
    RunDeferredDestroys();                                                             // 9 DeferredDestroys
    for (auto& m : modules) m->Render();                                               // 10 Render
    routines.ResumeEndOfFrame();                                                       // 11 EndOfFrame
    for (auto& m : modules) m->Present();                                              // 12 Present
    ReleaseGraveyard();                                                                // 13 Graveyard
    for (auto& m : modules) m->FrameEnded();                                           // 14 FrameEnded
}

void Engine::RunStarts() {
    if (pendingStart.empty()) return;
    startBatch.clear();
    // Behaviours created by a Start below land in the emptied pendingStart and wait for the next
    // frame.
    startBatch.swap(pendingStart);
    // Requeued behaviours join in creation order.
    std::stable_sort(startBatch.begin(), startBatch.end(), EarlierCreated);
    // The size is read anew each round and the loop goes by index, because RequeueStart may insert
    // into the batch behind startAt while a Start runs.
    for (startAt = 0; startAt < startBatch.size(); ++startAt) {
        Behaviour* b = startBatch[startAt];
        if (!b->IsAlive()) continue;
        if (!b->isActiveAndEnabled()) {
            // Not rescanned every frame: it rejoins the queue when it is switched on.
            b->waitingForStart = true;
            continue;
        }
        b->started = true;
        runningStale = true;
        b->Start();
    }
    // An empty batch is also how RequeueStart knows that no start pass is running.
    startBatch.clear();
}

void Engine::RunFixedSteps() {
    // Spends game time in whole fixed steps and leaves the rest for later frames: with a step of
    // 0.02, a gain of 0.05 runs two steps and carries over 0.01. A short frame may run none. The
    // small tolerance keeps rounding from delaying a step that is exactly due.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        ForEachRunning([](Behaviour& b) { b.FixedUpdate(); });
        for (auto& m : modules) m->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
        routines.ResumeFixedStep();
    }
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before the callbacks, so a Shutdown called from one of them, and the later one in the
    // destructor, return at once.
    shutDown = true;
    // Walks by index because a callback may create behaviours, and appending can move the vector's
    // storage.
    for (size_t i = 0; i < behaviours.size(); ++i)
        if (behaviours[i]->IsAlive() && behaviours[i]->awoken) behaviours[i]->OnApplicationQuit();
    for (auto& m : modules) m->Quitting();
}

size_t Engine::BehaviourCount() const {
    return static_cast<size_t>(
        std::count_if(behaviours.begin(), behaviours.end(), [](Behaviour* b) { return b->IsAlive(); }));
}

// ---------------------------------------------------------------- lifecycle

void Engine::DeliverComponent(Component& c, bool active, bool mayWake) {
    // Brings one component's callbacks in line with `active`. The two flags make it repeatable:
    // Awake runs once, and OnEnable and OnDisable strictly alternate. Destruction passes mayWake
    // as false, so a component that never woke is not woken just to die.
    if (!c.IsAlive()) return;
    // Awake comes with the object's first activation, also for a component switched off.
    if (mayWake && !c.awoken && c.gameObject()->activeInHierarchy()) {
        // Set before the call, so a nested delivery to this component from inside its Awake does
        // not run Awake again. The same holds for enabledDelivered below.
        c.awoken = true;
        c.Awake();
    }
    if (active) {
        // Awake may have switched things off or destroyed the object.
        bool nowActive = c.IsAlive() && c.gameObject()->activeInHierarchy() && c.IsEnabledSelf();
        if (nowActive && !c.enabledDelivered) {
            c.enabledDelivered = true;
            c.OnEnable();
        }
        return;
    }
    if (c.enabledDelivered) {
        c.enabledDelivered = false;
        c.OnDisable();
    }
    // Routines end when the object is inactive in the hierarchy; switching off only the behaviour
    // leaves them running.
    if (auto* b = c.AsBehaviour(); b && !c.gameObject()->activeInHierarchy()) routines.StopOwnedBy(b);
}

void Engine::Deliver(GameObject& go) {
    if (go.templateFlag || buildingScene) return;
    // Callbacks may add components or destroy the object, so size, life and activity are read
    // again for each component.
    for (size_t i = 0; i < go.components.size() && go.IsAlive(); ++i) {
        Component& c = *go.components[i];
        bool active = go.activeInHierarchy() && c.IsEnabledSelf();
        DeliverComponent(c, active);
    }
}

void Engine::RefreshActive(GameObject& go, std::vector<GameObject*>& changed) {
    // Works from the top down, because each child reads its parent's freshly set flag. It runs no
    // callbacks; objects whose state flipped are collected in `changed` for the caller to deliver
    // once the whole tree is up to date.
    Transform* parent = go.transform()->parent();
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    bool active = !go.templateFlag && go.IsAlive() && go.activeFlag && parentActive;
    if (active != go.activeInHierarchyFlag) {
        go.activeInHierarchyFlag = active;
        runningStale = true;
        // RequeueStart tests isActiveAndEnabled, so the flag above has to be set first.
        if (active)
            for (auto& c : go.components)
                if (auto* b = c->AsBehaviour()) RequeueStart(*b);
        changed.push_back(&go);
    }
    for (int i = 0; i < go.transform()->childCount(); ++i)
        RefreshActive(*go.transform()->GetChild(i)->gameObject(), changed);
}

void Engine::OnHierarchyChanged(GameObject* root) {
    if (Transform* parent = root->transform()->parent()) {
        GameObject* parentObject = parent->gameObject();
        // An object attached under a parent from another scene moves there with its whole tree, so
        // it lives and dies with that scene. Detaching leaves it in the scene it is in.
        if (parentObject->owningScene != root->owningScene && !parentObject->templateFlag && !root->templateFlag)
            MoveTree(*root, *parentObject->owningScene);
    }
    std::vector<GameObject*> changed;
    RefreshActive(*root, changed);
    for (GameObject* go : changed)
        if (go->IsAlive()) Deliver(*go);
}

void Engine::OnEnabledChanged(Behaviour* b) {
    runningStale = true;
    RequeueStart(*b);
    // Templates and objects of a scene still being built get no callbacks from the switch; for the
    // latter, the delivery after the build reads the flag as it then stands.
    if (b->gameObject()->templateFlag || buildingScene) return;
    DeliverComponent(*b, b->gameObject()->activeInHierarchy() && b->IsEnabledSelf());
}

// A behaviour set aside while switched off goes back to the start queue once it may run.
// Switched on by a Start of this frame's batch, it starts in this batch when it comes later in
// creation order (as if it had waited in the queue), else in the next frame.
void Engine::RequeueStart(Behaviour& b) {
    if (!b.waitingForStart || !b.isActiveAndEnabled()) return;
    b.waitingForStart = false;
    // With ids 3, 7 and 9 in the batch and 7 starting, a behaviour with id 8 goes in before 9 and
    // starts this frame, while one with id 5 waits in pendingStart. Inserting only behind startAt
    // keeps the running loop's index right.
    if (startAt < startBatch.size() && EarlierCreated(startBatch[startAt], &b)) {
        auto later = std::upper_bound(startBatch.begin() + static_cast<std::ptrdiff_t>(startAt) + 1, startBatch.end(),
                                      &b, EarlierCreated);
        startBatch.insert(later, &b);
        return;
    }
    pendingStart.push_back(&b);
}

void Engine::ListBehaviour(Behaviour& b) {
    // Keeps a behaviour from entering the lists twice, which would call its Update twice a frame.
    if (b.listed) return;
    b.listed = true;
    behaviours.push_back(&b);
    pendingStart.push_back(&b);
}

void Engine::OnComponentAdded(Component* c) {
    GameObject& go = *c->gameObject();
    if (go.templateFlag) return;
    if (auto* b = c->AsBehaviour()) ListBehaviour(*b);
    if (!buildingScene) DeliverComponent(*c, go.activeInHierarchy() && c->IsEnabledSelf());
}

// ---------------------------------------------------------------- creation

Scene* Engine::SceneForNewObject(Transform* parent, bool asTemplate, bool& isTemplate) {
    // A parent decides both scene and template state, overriding asTemplate and any build in
    // progress, so a tree never mixes templates with live objects.
    if (parent) {
        isTemplate = parent->gameObject()->templateFlag;
        return parent->gameObject()->owningScene;
    }
    isTemplate = asTemplate;
    if (buildingScene) return buildingScene;
    // A template made outside any build belongs to no scene: it lasts for the whole run.
    return asTemplate ? persistentScene.get() : activeScene.get();
}

GameObject* Engine::Place(std::unique_ptr<GameObject> object, Scene& scene, bool asTemplate, Transform* parent) {
    // The scene's list takes ownership here; the raw pointer stays valid until the object is swept
    // to the graveyard and released.
    GameObject* go = object.get();
    go->owningScene = &scene;
    go->templateFlag = asTemplate;
    (asTemplate ? scene.templates : scene.objects).push_back(std::move(object));
    if (buildingScene && !asTemplate) createdInBuild.push_back(go);
    if (parent) go->transform()->Attach(parent);
    return go;
}

GameObject* Engine::AdoptObject(std::unique_ptr<GameObject> object, Transform* parent, bool asTemplate) {
    bool isTemplate = false;
    Scene* scene = SceneForNewObject(parent, asTemplate, isTemplate);
    GameObject* go = Place(std::move(object), *scene, isTemplate, parent);
    std::vector<GameObject*> changed;
    // Sets the flags only; `changed` is dropped on purpose, as components added afterwards get
    // their callbacks through OnComponentAdded.
    RefreshActive(*go, changed);
    return go;
}

GameObject* Engine::CloneNode(const GameObject& source, Transform* parent, Scene* scene, bool asTemplate,
                              RefRemapper& copies, std::vector<GameObject*>& created) {
    std::unique_ptr<GameObject> copy(new GameObject(source));
    GameObject* go = copy.get();
    go->components.reserve(source.components.size());
    for (const auto& c : source.components) {
        // A component destroyed earlier in this frame is still in the list until ReleaseGraveyard,
        // and must not come back to life in the copy.
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> cc = c->cloner(*c);
        cc->owner = go;
        // The transform always comes first.
        if (!go->transformComponent) go->transformComponent = static_cast<Transform*>(cc.get());
        copies.Add(c.get(), cc.get());
        go->components.push_back(std::move(cc));
    }
    copies.Add(&source, go);
    Place(std::move(copy), *scene, asTemplate, parent);
    // Added before the children are cloned, so `created` lists parents ahead of their children and
    // Clone delivers callbacks in that order.
    created.push_back(go);
    for (int i = 0; i < source.transform()->childCount(); ++i)
        CloneNode(*source.transform()->GetChild(i)->gameObject(), go->transform(), scene, asTemplate, copies, created);
    return go;
}

GameObject* Engine::Clone(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                          RefRemapper& copies) {
    bool isTemplate = false;
    Scene* scene = SceneForNewObject(parent, false, isTemplate);
    std::vector<GameObject*> created;
    GameObject* root = nullptr;
    {
        RefCopyLog copiedRefs;
        root = CloneNode(*original, parent, scene, isTemplate, copies, created);
        // Needs the finished map of originals to copies: a Ref in the first node may point at the
        // last one, which has no copy until the whole tree is done.
        copies.Follow(copiedRefs.Refs());
    }
    // Placed before any callback, so Awake and OnEnable see the final position and rotation.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    // A clone under a template parent is a template itself: it is never listed, activated or sent
    // callbacks.
    if (isTemplate) return root;
    for (GameObject* go : created)
        for (auto& c : go->components)
            if (auto* b = c->AsBehaviour()) ListBehaviour(*b);
    std::vector<GameObject*> changed;
    RefreshActive(*root, changed);
    for (GameObject* go : created)
        if (go->IsAlive()) Deliver(*go);
    return root;
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* object, float delaySeconds) {
    // Holds the handle, not the pointer, since the object may be destroyed and freed before it is
    // due. A negative delay counts as 0. At time 10 a delay of 0.5 takes effect in the first frame
    // whose time reaches 10.5.
    pendingDestroys.push_back({object->Handle(), time.time + std::max(0.0f, delaySeconds)});
}

void Engine::RunDeferredDestroys() {
    std::vector<PendingDestroy> batch;
    // Requests made by the OnDisable and OnDestroy calls below go to the emptied list, so they
    // wait for the next frame's pass even with no delay.
    batch.swap(pendingDestroys);
    for (auto& p : batch) {
        if (!p.handle->object) continue;
        if (p.due <= time.time + 1e-9) DestroyNow(p.handle->object);
        else pendingDestroys.push_back(std::move(p));
    }
}

void Engine::DestroyNow(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(*go);
        return;
    }
    auto* c = static_cast<Component*>(object);
    // An object cannot live without its transform, so destroying that destroys the whole object
    // with its children.
    if (dynamic_cast<Transform*>(c)) {
        DestroyGameObject(*c->gameObject());
        return;
    }
    DestroyComponent(*c);
}

void Engine::DestroyComponent(Component& c) {
    DeliverComponent(c, false, false);
    // The delivery above stops routines only if the object is inactive; here they must end in
    // either case.
    if (auto* b = c.AsBehaviour()) routines.StopOwnedBy(b);
    if (c.awoken) c.OnDestroy();
    c.MarkDestroyed();
    // The dead component stays in its object's list, so loops over that list keep their place;
    // componentsToCompact has ReleaseGraveyard remove it.
    componentsToCompact = somethingDied = runningStale = true;
}

void Engine::DestroyGameObject(GameObject& root) {
    std::vector<GameObject*> tree;
    root.VisitTree([&](GameObject& go) { tree.push_back(&go); }, true);
    // Switch the whole tree off first, so OnDisable sees a consistent hierarchy.
    for (GameObject* go : tree) {
        // Objects that were already inactive had their OnDisable when they were switched off, so
        // they are passed over here.
        bool wasActive = go->activeInHierarchyFlag;
        go->activeInHierarchyFlag = false;
        if (wasActive)
            for (auto& c : go->components) DeliverComponent(*c, false, false);
    }
    for (GameObject* go : tree)
        for (auto& c : go->components) {
            if (auto* b = c->AsBehaviour()) routines.StopOwnedBy(b);
            if (c->IsAlive() && c->awoken) c->OnDestroy();
        }
    // Unhooks the root from a parent that lives on, which would otherwise keep a dead child.
    // Marking follows only after this, so every OnDestroy of the tree ran with its objects still
    // alive.
    root.transform()->Attach(nullptr);
    for (GameObject* go : tree) Bury(*go);
    runningStale = true;
}

// Marks the object dead; it leaves its scene's list at the frame's end, in one sweep of the
// list for everything buried in the frame, so destroying n objects costs O(n) in all.
void Engine::Bury(GameObject& go) {
    // Components are marked as well because the frame's lists hold behaviours and test them, not
    // their object.
    for (auto& c : go.components) c->MarkDestroyed();
    go.MarkDestroyed();
    somethingDied = true;
}

// Moves the dead objects of `list` to the graveyard, keeping the live ones in their order.
void Engine::SweepDead(std::vector<std::unique_ptr<GameObject>>& list) {
    size_t kept = 0;
    for (auto& go : list) {
        // Closes the gaps in place: from A, dead B, C, the result is A, C and an emptied slot that
        // the resize cuts off. An object with no gap before it moves onto itself, which leaves a
        // unique_ptr holding it.
        if (go->IsAlive()) list[kept++] = std::move(go);
        else graveyard.push_back(std::move(go));
    }
    list.resize(kept);
}

void Engine::BuryTemplates(Scene& scene) {
    // Bury takes each template out of the list, so walk a copy of it.
    std::vector<GameObject*> templates;
    for (const auto& t : scene.templates) templates.push_back(t.get());
    // Templates never woke, so they are marked dead without OnDisable or OnDestroy.
    for (GameObject* t : templates) Bury(*t);
}

std::vector<std::unique_ptr<GameObject>>* Engine::ListHolding(GameObject& go) {
    if (!go.owningScene) return nullptr;
    return go.templateFlag ? &go.owningScene->templates : &go.owningScene->objects;
}

void Engine::ReleaseGraveyard() {
    if (!somethingDied) return;
    somethingDied = false;
    runningStale = true;
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
        SweepDead(scene->objects);
        SweepDead(scene->templates);
    }
    auto dead = [](Behaviour* b) { return !b->IsAlive(); };
    // These raw pointers must go before the components and objects below are freed, because the
    // test reads the behaviours themselves. remove_if keeps the order, so the list stays in
    // creation order.
    behaviours.erase(std::remove_if(behaviours.begin(), behaviours.end(), dead), behaviours.end());
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), dead), pendingStart.end());
    if (componentsToCompact) {
        componentsToCompact = false;
        for (Scene* scene : {activeScene.get(), persistentScene.get()})
            for (auto& go : scene->objects) {
                auto& cs = go->components;
                cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->IsAlive(); }), cs.end());
            }
    }
    graveyard.clear();
}

// Moves ownership node by node, so every object of a tree ends up in the same scene as its root.
// It fills to.objects, so callers keep template roots out. Each node costs a search through its
// old list.
void Engine::MoveTree(GameObject& root, Scene& to) {
    std::vector<GameObject*> tree;
    root.VisitTree([&](GameObject& go) { tree.push_back(&go); }, true);
    for (GameObject* go : tree) {
        auto* list = ListHolding(*go);
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == go; });
        if (it == list->end()) continue;
        to.objects.push_back(std::move(*it));
        list->erase(it);
        go->owningScene = &to;
    }
}

void Engine::MakePersistent(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) go = static_cast<Component*>(object)->gameObject();
    if (go->templateFlag) return;
    // The whole tree moves even when called for a child, since a child left behind would die with
    // the active scene at the next load.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->owningScene != persistentScene.get()) MoveTree(*root, *persistentScene);
}
