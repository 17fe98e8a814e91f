// The documented order of lifecycle calls, routine steps and destroys within and across frames.
#include "EngineTestWorld.h"

namespace {

// One scenario: what to play on the world and the exact log it must leave.
struct LifecycleCase {
    // Also becomes the gtest case name, so it must be unique and made of letters and digits.
    const char* name;
    // Sets the world up, clears the log where the interesting part starts, then plays it.
    std::function<void(EngineTestWorld&)> play;
    // Compared as a whole, so an extra, missing or swapped call fails the case.
    Calls expected;
};
// Shown by gtest when a case fails.
void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

// The world is already a test fixture, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class LifecycleOrderTest : public EngineTestWorld, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrderTest, CallsComeInTheDocumentedOrder) {
    GetParam().play(*this);
    EXPECT_EQ(log.entries, GetParam().expected);
}

// Two running behaviours A (with a looping routine) and B, past their first frame.
void TwoRunning(EngineTestWorld& w, Recorder** a, Recorder** b) {
    *a = w.MakeRecorder("A", nullptr, true);
    *b = w.MakeRecorder("B");
    // This frame uses up the Start calls and the routine's first step, so the log begins with an
    // ordinary frame.
    w.RunFrames(1);
    w.log.Clear();
}

const LifecycleCase kCases[] = {
    // One frame with a fixed step, a scene load and a deferred destroy: every step of the frame
    // in Engine.h that has something to log, under its name there.
    {"EveryStepOfAFrameInItsOrder",
     [](EngineTestWorld& w) {
         w.engine->RegisterScene("Main", [&w](Scene&) {
             Recorder* a = w.MakeRecorder("A", nullptr, true);
             a->logFixedUpdate = true;
             a->stepRoutines = true;
             a->onUpdate = [](Recorder& self) {
                 Object::Destroy(self.gameObject());
                 self.onUpdate = nullptr;
             };
         });
         w.RunFrames(1);  // frame 1 ends short of the first 0.02 s fixed step
         w.probe->logPhysics = w.probe->logPresent = w.probe->logSceneLoad = w.probe->logInput = true;
         w.engine->LoadScene("Main");
         w.log.Clear();
         w.RunFrames(1);
     },
     {"SceneLoad", "A:Awake", "A:OnEnable",       // 2 SceneLoad
      "A:Start", "A:Routine",                     // 3 Start
      "A:FixedUpdate", "Physics", "A:FixedStep",  // 4 FixedSteps
      "Input",                                    // 5 Input
      "A:Update",                                 // 6 Update (7 Routines: the loop waits a frame)
      "A:LateUpdate",                             // 8 LateUpdate
      "A:OnDisable", "A:OnDestroy",               // 9 DeferredDestroys
      "Render",                                   // 10 Render (11 EndOfFrame: its routines died with it)
      "Present"}},                                // 12 Present
    // Start comes before the first physics step of the object's first frame, not after it.
    {"StartBeforeTheFirstFixedStep",
     [](EngineTestWorld& w) {
         w.RunFrames(1);
         w.probe->logPhysics = true;
         Recorder* a = w.MakeRecorder("A");
         a->logFixedUpdate = true;
         w.log.Clear();
         w.RunFrames(1);
     },
     {"A:Start", "A:FixedUpdate", "Physics", "A:Update", "A:LateUpdate", "Render"}},
    // Routines waiting for the end of the frame resume after Render, before Present.
    {"EndOfFrameBetweenRenderAndPresent",
     [](EngineTestWorld& w) {
         Recorder* a = w.MakeRecorder("A");
         a->stepRoutines = true;
         w.RunFrames(1);
         w.probe->logPresent = true;
         w.log.Clear();
         w.RunFrames(1);
     },
     {"A:FixedStep", "A:Update", "A:LateUpdate", "Render", "A:EndOfFrame", "Present"}},
    {"SceneLoad",
     [](EngineTestWorld& w) {
         // Objects wake one after the other (A:Awake, A:OnEnable, then B). In the first frame the
         // routine takes its first step right after A:Start and does not step again; in the second
         // it steps between the Update and LateUpdate passes.
         w.engine->RegisterScene("Main", [&w](Scene&) {
             w.MakeRecorder("A", nullptr, true);
             w.MakeRecorder("B");
         });
         w.engine->LoadScene("Main");
         EXPECT_TRUE(w.log.entries.empty()) << "a load waits for the next frame";
         w.RunFrames(2);
     },
     {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "A:Routine", "B:Start", "A:Update", "B:Update",
      "A:LateUpdate", "B:LateUpdate", "Render", "A:Update", "B:Update", "A:Routine", "A:LateUpdate", "B:LateUpdate",
      "Render"}},
    {"InstantiateActiveTemplateFromUpdate",
     [](EngineTestWorld& w) {
         Recorder* templ = w.MakeRecorderTemplate("C");
         Recorder* spawner = w.MakeRecorder("S");
         w.RunFrames(1);
         // The clone wakes during this Update, before S:LateUpdate, but takes no Update or
         // LateUpdate in that frame; it starts at the head of the next. Clearing onUpdate keeps
         // the second frame from making another clone.
         spawner->onUpdate = [templ](Recorder& self) {
             Instantiate(templ);
             self.onUpdate = nullptr;
         };
         w.log.Clear();
         w.RunFrames(2);
     },
     {"S:Update", "C:Awake", "C:OnEnable", "S:LateUpdate", "Render", "C:Start", "S:Update", "C:Update", "S:LateUpdate",
      "C:LateUpdate", "Render"}},
    {"InstantiateInactiveTemplateThenActivate",
     [](EngineTestWorld& w) {
         Recorder* templ = w.MakeRecorderTemplate("C");
         // A clone of an inactive template is inactive too, so the first frame logs Render alone
         // and Awake waits for the activation. The activate entry marks that point in the log.
         templ->gameObject()->SetActive(false);
         Recorder* clone = Instantiate(templ);
         w.RunFrames(1);
         w.log.Add("activate");
         clone->gameObject()->SetActive(true);
         w.RunFrames(1);
     },
     {"Render", "activate", "C:Awake", "C:OnEnable", "C:Start", "C:Update", "C:LateUpdate", "Render"}},
    {"DeactivateThenActivateParentAndChild",
     [](EngineTestWorld& w) {
         Recorder* parent = w.MakeRecorder("P", nullptr, true);
         w.MakeRecorder("C", parent->transform());
         w.RunFrames(1);
         w.log.Clear();
         // Switching the parent is enough to reach the child, and the parent's call comes first
         // both ways. Neither gets a second Start on the way back.
         parent->gameObject()->SetActive(false);
         w.RunFrames(1);
         parent->gameObject()->SetActive(true);
         w.RunFrames(1);
     },
     // The routine ended with the deactivation and does not come back.
     {"P:OnDisable", "C:OnDisable", "Render", "P:OnEnable", "C:OnEnable", "P:Update", "C:Update", "P:LateUpdate",
      "C:LateUpdate", "Render"}},
    {"DestroyImmediateFromUpdate",
     [](EngineTestWorld& w) {
         Recorder *a, *b;
         TwoRunning(w, &a, &b);
         // B dies inside A's Update: its OnDisable and OnDestroy come before the pass goes on, and
         // that pass must then skip B, which was next in line.
         a->onUpdate = [b](Recorder& self) {
             Object::DestroyImmediate(b->gameObject());
             self.onUpdate = nullptr;
         };
         w.RunFrames(1);
     },
     {"A:Update", "B:OnDisable", "B:OnDestroy", "A:Routine", "A:LateUpdate", "Render"}},
    // One component goes (its routine with it); its object and the object's other component stay.
    {"DestroyImmediateOfOneComponent",
     [](EngineTestWorld& w) {
         Recorder *a, *b;
         TwoRunning(w, &a, &b);
         // C is added to A's object after B exists, and it runs after B: order follows the
         // creation of the behaviours, not of their objects.
         Recorder* c = w.Configure(a->gameObject()->AddComponent<Recorder>(), "C");
         w.RunFrames(1);
         w.log.Clear();
         // Called between frames, so both closing calls come before the next frame's first Update.
         Object::DestroyImmediate(a);
         EXPECT_TRUE(c->gameObject()->IsAlive());
         w.RunFrames(1);
     },
     {"A:OnDisable", "A:OnDestroy", "B:Update", "C:Update", "B:LateUpdate", "C:LateUpdate", "Render"}},
    {"DeferredDestroyOfOneComponent",
     [](EngineTestWorld& w) {
         Recorder *a, *b;
         TwoRunning(w, &a, &b);
         // A has already had its Update when B destroys it. It still gets its routine step and
         // LateUpdate, and goes after that pass, before Render.
         b->onUpdate = [a](Recorder& self) {
             Object::Destroy(a);
             self.onUpdate = nullptr;
         };
         w.RunFrames(2);
     },
     {"A:Update", "B:Update", "A:Routine", "A:LateUpdate", "B:LateUpdate", "A:OnDisable", "A:OnDestroy", "Render",
      "B:Update", "B:LateUpdate", "Render"}},
    {"DeferredDestroyAtEndOfUpdatePhase",
     [](EngineTestWorld& w) {
         Recorder *a, *b;
         TwoRunning(w, &a, &b);
         // Destroying the behaviour's own object waits in the same way, so A finishes its frame
         // and is absent from the second.
         a->onUpdate = [](Recorder& self) {
             Object::Destroy(self.gameObject());
             self.onUpdate = nullptr;
         };
         w.RunFrames(2);
     },
     {"A:Update", "B:Update", "A:Routine", "A:LateUpdate", "B:LateUpdate", "A:OnDisable", "A:OnDestroy", "Render",
      "B:Update", "B:LateUpdate", "Render"}},
    {"DelayedDestroyAfterItsGameTime",
     [](EngineTestWorld& w) {
         Recorder* b = w.MakeRecorder("B");
         w.RunFrames(1);
         w.log.Clear();
         Object::Destroy(b->gameObject(), 0.04f);  // 2.4 frames: gone in the third
         // After two frames 2/60 s = 0.033 has passed, after three 0.05, so B goes at the end of
         // the third and the fourth logs Render alone.
         w.RunFrames(4);
     },
     {"B:Update", "B:LateUpdate", "Render", "B:Update", "B:LateUpdate", "Render", "B:Update", "B:LateUpdate",
      "B:OnDisable", "B:OnDestroy", "Render", "Render"}},
    {"SceneLoadKeepsPersistentObjectAndItsRoutine",
     [](EngineTestWorld& w) {
         w.engine->RegisterScene("Main", [&w](Scene&) {
             Recorder* p = w.MakeRecorder("P", nullptr, true);
             // Set after MakeRecorder returns, yet in time, because objects made by a builder wake
             // once the builder is done.
             p->onAwake = [](Recorder& self) { Object::DontDestroyOnLoad(self.gameObject()); };
             w.MakeRecorder("A");
         });
         w.engine->RegisterScene("Other", [&w](Scene&) { w.MakeRecorder("B"); });
         w.engine->LoadScene("Main");
         w.RunFrames(1);
         w.log.Clear();
         // The old scene's A is torn down before B wakes. P gets no new Awake or Start, keeps its
         // routine, and runs ahead of B because it is older.
         w.engine->LoadScene("Other");
         w.RunFrames(1);
     },
     {"A:OnDisable", "A:OnDestroy", "B:Awake", "B:OnEnable", "B:Start", "P:Update", "B:Update", "P:Routine",
      "P:LateUpdate", "B:LateUpdate", "Render"}},
};

// Names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrderTest, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A builder may mark a service persistent while building; it is still woken with the scene.
TEST_F(EngineTestWorld, ObjectMadePersistentByTheBuilderIsStillWoken) {
    engine->RegisterScene("Main", [this](Scene&) {
        Recorder* service = MakeRecorder("S");
        // Marks S before it has woken; S must still wake in its place, ahead of A.
        Object::DontDestroyOnLoad(service->gameObject());
        MakeRecorder("A");
    });
    engine->LoadScene("Main");
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"S:Awake", "S:OnEnable", "A:Awake", "A:OnEnable", "S:Start", "A:Start", "S:Update",
                                  "A:Update", "S:LateUpdate", "A:LateUpdate", "Render"}));
}

// Switching a behaviour off keeps its routines (only its object's deactivation ends them).
TEST_F(EngineTestWorld, DisabledBehaviourSkipsUpdatesButKeepsItsRoutine) {
    Recorder* a = MakeRecorder("A", nullptr, true);
    RunFrames(1);
    log.Clear();
    // The routine goes on stepping in a frame that has no Update or LateUpdate for A.
    a->SetEnabled(false);
    RunFrames(1);
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"A:OnDisable", "A:Routine", "Render", "A:OnEnable", "A:Update", "A:Routine",
                                  "A:LateUpdate", "Render"}));
}

// A behaviour switched off in the builder still wakes with its object; it starts once enabled.
TEST_F(EngineTestWorld, BehaviourSwitchedOffBeforeLoadIsWokenButNotEnabled) {
    Recorder* off = nullptr;
    engine->RegisterScene("Main", [&](Scene&) {
        off = MakeRecorder("B");
        // Switched off before it wakes: the load still calls Awake, but OnEnable and Start wait.
        off->SetEnabled(false);
    });
    engine->LoadScene("Main");
    RunFrames(1);
    // Enabling brings OnEnable without a second Awake, and Start follows ahead of the first
    // Update, since B has not started yet.
    off->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"B:Awake", "Render", "B:OnEnable", "B:Start", "B:Update", "B:LateUpdate", "Render"}));
}

}  // namespace
