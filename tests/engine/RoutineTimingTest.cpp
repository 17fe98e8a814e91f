// When routines resume, how they end, and that an ended routine's frame is really gone.
#include "EngineTestWorld.h"

namespace {

// Sets a flag when destroyed: a local of a routine tells whether the coroutine frame was freed.
struct FrameGuard {
    // The flag must outlive the routine's frame, because the destructor writes through this
    // pointer.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Routines under test. Each logs "<tag>@<frame>" when it resumes.
class Waiter : public Behaviour {
public:
    CallLog* log = nullptr;

    // These entries mark the phases of a frame, so a test can see between which of them a routine
    // resumed.
    void Update() override { log->Add("Update"); }
    void LateUpdate() override { log->Add("LateUpdate"); }

    // The frame number is read when the routine runs this line, not when the routine was made.
    void Mark(const std::string& tag) { log->Add(tag + "@" + std::to_string(Time::frameCount())); }

    Routine AfterNextFrame() {
        Mark("begin");
        co_await NextFrame{};
        Mark("resumed");
    }
    Routine AfterSeconds(float seconds) {
        Mark("begin");
        co_await WaitForSeconds{seconds};
        Mark("resumed");
    }
    Routine AfterEndOfFrame() {
        Mark("begin");
        co_await EndOfFrame{};
        Mark("resumed");
    }
    Routine AfterFixedStep() {
        Mark("begin");
        co_await FixedStep{};
        Mark("resumed");
    }
    // The tag is taken by value so that the coroutine frame holds its own copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine Forever(std::string tag, bool* frameDestroyed) {
        // The loop never ends, so this local is destroyed only when the suspended frame itself is
        // destroyed.
        FrameGuard guard{frameDestroyed};
        for (;;) {
            Mark(tag);
            co_await NextFrame{};
        }
    }
    // Deactivates or destroys its own object in the middle of a step, then tries to go on.
    Routine EndsItself(bool destroy, bool* frameDestroyed) {
        FrameGuard guard{frameDestroyed};
        co_await NextFrame{};
        // The step is still running when its object goes, and it carries on to the next wait
        // below. The tests expect it to stop there, so the mark after it must not appear.
        if (destroy) Object::DestroyImmediate(gameObject());
        else gameObject()->SetActive(false);
        co_await NextFrame{};
        Mark("after-self-end");
    }
    Routine Inner() {
        co_await NextFrame{};
        co_await NextFrame{};
        Mark("inner-end");
    }
    Routine Outer() {
        // Inner runs up to its first wait inside this call, so its two waits count from the frame
        // in which Outer starts.
        RoutineHandle inner = StartRoutine(Inner());
        co_await inner;
        Mark("outer-resumed");
        co_await inner;  // already ended: goes straight on
        Mark("outer-end");
    }
};

class RoutineTimingTest : public EngineTestWorld {
public:
    RoutineTimingTest() {
        GameObject* go = GameObject::Create("waiter");
        waiter = go->AddComponent<Waiter>();
        waiter->log = &log;
        // Tests therefore begin in frame 1 with an empty log, which is why a first step shows as
        // "begin@1".
        RunFrames(1);  // frame 1: Start is behind us
        log.Clear();
    }
    Waiter* waiter;
};

TEST_F(RoutineTimingTest, FirstStepRunsInsideStartRoutine) {
    waiter->StartRoutine(waiter->AfterNextFrame());
    EXPECT_EQ(log.entries, (Calls{"begin@1"}));
}

TEST_F(RoutineTimingTest, NextFrameAndZeroWaitResumeInTheNextRoutinePhase) {
    auto zeroWait = [](Waiter& w) { return w.AfterSeconds(0.0f); };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "NextFrame" : "WaitForSeconds(0)");
        log.Clear();
        waiter->StartRoutine(which == 0 ? waiter->AfterNextFrame() : zeroWait(*waiter));
        // Read before any further frame runs, so it is the frame in which the first step ran.
        int frame = static_cast<int>(Time::frameCount());
        // The second frame shows that the routine resumes once and is then over, as it adds only
        // the phase entries.
        RunFrames(2);
        std::string begin = "begin@" + std::to_string(frame);
        std::string resumed = "resumed@" + std::to_string(frame + 1);
        // The resumed entry stands between Update and LateUpdate: a routine sees what this frame's
        // Update did, and LateUpdate sees what the routine did.
        EXPECT_EQ(log.entries,
                  (Calls{begin, "Update", resumed, "LateUpdate", "Render", "Update", "LateUpdate", "Render"}));
    }
}

TEST_F(RoutineTimingTest, WaitForSecondsResumesInTheFirstFrameAtOrPastItsTime) {
    struct Case {
        float seconds;
        int framesLater;  // at 1/60 s a frame
    };
    // 0.04 s is 2.4 frames and so waits for the third; 1/30 s is exactly 2 frames and must not
    // slip to a third through rounding.
    for (Case c : {Case{0.01f, 1}, Case{1.0f / 30.0f, 2}, Case{0.04f, 3}, Case{0.1f, 6}, Case{0.5f, 30}}) {
        SCOPED_TRACE(c.seconds);
        log.Clear();
        int frame = static_cast<int>(Time::frameCount());
        waiter->StartRoutine(waiter->AfterSeconds(c.seconds));
        // One frame more than needed, so a second resume would show up as well.
        RunFrames(c.framesLater + 1);
        Calls resumed;
        // Each frame also logs its phases, so only the resume entries are kept for the comparison.
        for (const auto& e : log.entries)
            if (e.rfind("resumed", 0) == 0) resumed.push_back(e);
        EXPECT_EQ(resumed, (Calls{"resumed@" + std::to_string(frame + c.framesLater)}));
    }
}

TEST_F(RoutineTimingTest, EndOfFrameResumesAfterRenderBeforePresent) {
    // Present is logged only on request; without it the log could not tell resuming before Present
    // from resuming after it.
    probe->logPresent = true;
    waiter->StartRoutine(waiter->AfterEndOfFrame());
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"begin@1", "Update", "LateUpdate", "Render", "resumed@2", "Present"}));
}

TEST_F(RoutineTimingTest, FixedStepResumesRightAfterThePhysicsStep) {
    probe->logPhysics = true;
    waiter->StartRoutine(waiter->AfterFixedStep());
    // 0.033 s holds one whole step of 0.02 s but not two, so Physics appears once, and the routine
    // resumes before Update instead of in the later routine phase.
    RunFrames(1);  // frame 2 at 0.033 s holds the first 0.02 s step
    EXPECT_EQ(log.entries, (Calls{"begin@1", "Physics", "resumed@2", "Update", "LateUpdate", "Render"}));
}

TEST_F(RoutineTimingTest, StoppedByNameAndByHandle) {
    bool aFreed = false, bFreed = false;
    waiter->StartRoutine(waiter->Forever("a", &aFreed), "a");
    RoutineHandle b = waiter->StartRoutine(waiter->Forever("b", &bFreed), "b");
    waiter->StopRoutine("a");
    // Checked before another frame runs: stopping frees the coroutine frame within the call
    // itself, not at the next resume pass.
    EXPECT_TRUE(aFreed);
    RunFrames(1);
    EXPECT_TRUE(b.IsRunning());
    waiter->StopRoutine(b);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(bFreed);
    RunFrames(2);
    // "a" leaves only its first step. "b" gets one more in frame 2, and the last two frames hold
    // nothing but phases.
    EXPECT_EQ(log.entries, (Calls{"a@1", "b@1", "Update", "b@2", "LateUpdate", "Render", "Update", "LateUpdate",
                                  "Render", "Update", "LateUpdate", "Render"}));
}

TEST_F(RoutineTimingTest, EndedByDeactivationOrDestructionFromOutside) {
    struct Case {
        const char* name;
        std::function<void(Waiter&)> end;
    };
    const Case cases[] = {
        {"deactivation", [](Waiter& w) { w.gameObject()->SetActive(false); }},
        {"destroy at once", [](Waiter& w) { Object::DestroyImmediate(w.gameObject()); }},
        {"deferred destroy", [](Waiter& w) { Object::Destroy(w.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Ref tells afterwards whether the object still exists, which a plain pointer could
        // not.
        Ref<GameObject> go = GameObject::Create("target");
        auto* w = go->AddComponent<Waiter>();
        w->log = &log;
        bool freed = false;
        RoutineHandle h = w->StartRoutine(w->Forever("tick", &freed));
        c.end(*w);
        // One frame gives the deferred destroy time to take effect; the same checks then fit all
        // three ways of ending.
        RunFrames(1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_TRUE(freed);
        // Drops the ticks logged up to the end, so that any tick found below comes from a routine
        // that wrongly went on.
        log.Clear();
        // Only the deactivated object is still there to be switched on again.
        if (go) go->SetActive(true);  // coming back does not bring the routine back
        RunFrames(2);
        for (const auto& e : log.entries) EXPECT_EQ(e.find("tick"), std::string::npos) << e;
        Object::DestroyImmediate(go);
    }
}

TEST_F(RoutineTimingTest, EndedWhenItsOwnStepDeactivatesOrDestroysItsObject) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        Ref<GameObject> go = GameObject::Create("self-ender");
        auto* w = go->AddComponent<Waiter>();
        w->log = &log;
        bool freed = false;
        RoutineHandle h = w->StartRoutine(w->EndsItself(destroy, &freed));
        // The first frame resumes the routine and ends its object. The second would reach the mark
        // after it if the routine were still scheduled, and the third is spare.
        RunFrames(3);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_TRUE(freed);
        for (const auto& e : log.entries) EXPECT_EQ(e.find("after-self-end"), std::string::npos) << e;
        Object::DestroyImmediate(go);
    }
}

// A routine that ends another object's routine from inside the same resume pass.
class Stopper : public Behaviour {
public:
    // Held as a Ref because the victim may be destroyed while the stopper lives on.
    Ref<Behaviour> victim;
    bool destroyVictim = false;
    Routine StopVictimNextFrame() {
        co_await NextFrame{};
        if (destroyVictim) Object::DestroyImmediate(victim->gameObject());
        else victim->gameObject()->SetActive(false);
    }
};

TEST_F(RoutineTimingTest, EndedByAnotherRoutineInTheSamePass) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        auto* stopper = GameObject::Create("stopper")->AddComponent<Stopper>();
        Ref<Waiter> w = GameObject::Create("victim")->AddComponent<Waiter>();
        w->log = &log;
        stopper->victim = w;
        stopper->destroyVictim = destroy;
        // The order of the two StartRoutine calls matters: the stopper has to resume first, so
        // that the victim's routine is ended while it is still waiting its turn in that pass.
        stopper->StartRoutine(stopper->StopVictimNextFrame());
        bool freed = false;
        w->StartRoutine(w->Forever("tick", &freed));  // after the stopper in the same pass
        // The victim logged one tick as it started, which is allowed; one after this point means
        // that it was resumed after its end.
        log.Clear();
        RunFrames(2);
        for (const auto& e : log.entries) EXPECT_EQ(e.find("tick"), std::string::npos) << e;
        EXPECT_TRUE(freed);
        Object::DestroyImmediate(stopper->gameObject());
        // Only the deactivated victim is left to clean up; the destroyed one has emptied its Ref.
        if (w) Object::DestroyImmediate(w->gameObject());
    }
}

TEST_F(RoutineTimingTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    waiter->StartRoutine(waiter->Outer());
    RunFrames(3);
    Calls marks;
    // Only routine marks contain "@", so this leaves out the phase entries.
    for (const auto& e : log.entries)
        if (e.find('@') != std::string::npos) marks.push_back(e);
    // Inner starts in frame 1 and waits twice, so it ends in frame 3. Outer resumes in that same
    // frame, and its second await on the ended routine costs no further frame.
    EXPECT_EQ(marks, (Calls{"inner-end@3", "outer-resumed@3", "outer-end@3"}));
}

TEST_F(RoutineTimingTest, StartOnInactiveObjectIsRefused) {
    waiter->gameObject()->SetActive(false);
    RoutineHandle h = waiter->StartRoutine(waiter->AfterNextFrame());
    EXPECT_FALSE(h.IsRunning());
    // Not even the first step runs: there is no "begin" entry.
    EXPECT_TRUE(log.entries.empty());
}

}  // namespace
