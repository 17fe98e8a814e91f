// The frame's passes walk only what runs, yet behave as a walk of every behaviour would: one
// switched on during a pass still runs in it when it comes later in creation order, sleepers
// start in creation order once woken, and mass destruction keeps the survivors' order.
#include <gtest/gtest.h>

#include "EngineTestWorld.h"

namespace {
using Calls = std::vector<std::string>;

TEST_F(EngineTestWorld, ABehaviourSwitchedOnDuringUpdateRunsInThatPassOnlyIfCreatedLater) {
    Recorder* early = MakeRecorder("E");
    Recorder* a = MakeRecorder("A");
    Recorder* late = MakeRecorder("L");
    RunFrames(1);
    early->SetEnabled(false);
    late->SetEnabled(false);
    log.Clear();
    a->onUpdate = [&](Recorder&) {
        early->SetEnabled(true);
        late->SetEnabled(true);
    };
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"A:Update", "E:OnEnable", "L:OnEnable", "L:Update", "E:LateUpdate", "A:LateUpdate",
                                  "L:LateUpdate", "Render"}));
}

TEST_F(EngineTestWorld, SleepersNeverStartedWakeInCreationOrder) {
    Recorder* first = MakeRecorder("1");
    Recorder* second = MakeRecorder("2");
    Recorder* third = MakeRecorder("3");
    for (Recorder* r : {first, second, third}) r->gameObject()->SetActive(false);
    RunFrames(3);  // none started, none looked at again
    log.Clear();
    third->gameObject()->SetActive(true);
    first->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"3:OnEnable", "1:OnEnable", "1:Start", "3:Start", "1:Update", "3:Update",
                                  "1:LateUpdate", "3:LateUpdate", "Render"}));
    log.Clear();
    second->SetEnabled(false);
    second->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"1:Update", "3:Update", "1:LateUpdate", "3:LateUpdate", "Render"}))
        << "active but disabled: still asleep";
}

// Switches another object on from its Start.
struct Waker : Behaviour {
    GameObject* target = nullptr;
    void Start() override { target->SetActive(true); }
};

// A sleeper switched on by a Start of the same frame starts in that frame when it was created
// after the waker (as if it had waited in the queue), else in the next frame.
TEST_F(EngineTestWorld, ASleeperWokenByAStartStartsInTheFrameCreationOrderGives) {
    for (bool sleeperCreatedFirst : {false, true}) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{});
        log.Clear();
        Recorder* sleeper = sleeperCreatedFirst ? MakeRecorder("S") : nullptr;
        GameObject* wakerObject = GameObject::Create("waker");
        wakerObject->SetActive(false);
        Waker* waker = wakerObject->AddComponent<Waker>();
        if (!sleeper) sleeper = MakeRecorder("S");
        waker->target = sleeper->gameObject();
        sleeper->gameObject()->SetActive(false);
        RunFrames(2);  // both set aside, unstarted
        log.Clear();
        wakerObject->SetActive(true);
        RunFrames(1);
        Calls sameFrame{"S:OnEnable", "S:Start", "S:Update", "S:LateUpdate"};
        Calls nextFrame{"S:OnEnable"};
        EXPECT_EQ(log.entries, sleeperCreatedFirst ? nextFrame : sameFrame) << "sleeper first: " << sleeperCreatedFirst;
    }
}

TEST_F(EngineTestWorld, DestroyingManyObjectsKeepsTheSurvivorsInCreationOrder) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 200; ++i) all.push_back(MakeRecorder(std::to_string(i)));
    RunFrames(1);
    for (int i = 0; i < 200; ++i)
        if (i % 3 != 0) Object::DestroyImmediate(all[i]->gameObject());
    EXPECT_EQ(engine->FindObjectsOfType<Recorder>().size(), 67u) << "the dead are gone at once";
    log.Clear();
    RunFrames(1);
    Calls updates;
    for (const std::string& e : log.entries)
        if (e.ends_with(":Update")) updates.push_back(e);
    ASSERT_EQ(updates.size(), 67u);
    for (size_t k = 0; k < updates.size(); ++k) EXPECT_EQ(updates[k], std::to_string(k * 3) + ":Update");
    EXPECT_EQ(engine->ActiveScene().GetRootGameObjects().size(), 67u);
    EXPECT_EQ(engine->BehaviourCount(), 67u);
}
}  // namespace
