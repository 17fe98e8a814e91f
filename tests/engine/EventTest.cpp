// Raising an event while its handlers change the subscriber list or destroy subscribers.
#include "EngineTestWorld.h"

namespace {

Event<int> scoreChanged;

class Listener : public Behaviour {
public:
    CallLog* log = nullptr;
    std::string label;
    std::function<void(Listener&)> onScore;

    void OnEnable() override { scoreChanged.Subscribe(this, &Listener::OnScore); }
    void OnDisable() override { scoreChanged.Unsubscribe(this, &Listener::OnScore); }
    void OnScore(int score) {
        log->Add(label + ":" + std::to_string(score));
        if (onScore) onScore(*this);
    }
};

class EventTest : public EngineTestWorld {
public:
    EventTest() { scoreChanged.Clear(); }
    ~EventTest() override { scoreChanged.Clear(); }

    // Created off so that OnEnable subscribes with the log in place.
    Listener* MakeListener(const std::string& label) {
        GameObject* go = GameObject::Create(label);
        go->SetActive(false);
        auto* l = go->AddComponent<Listener>();
        l->log = &log;
        l->label = label;
        go->SetActive(true);
        return l;
    }
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeByMember) {
    Listener* a = MakeListener("A");
    MakeListener("B");
    scoreChanged.Invoke(1);
    a->gameObject()->SetActive(false);
    scoreChanged.Invoke(2);
    EXPECT_EQ(log.entries, (Calls{"A:1", "B:1", "B:2"}));
}

TEST_F(EventTest, RaiseInProgressIgnoresSubscribeAndUnsubscribe) {
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    Listener* late = nullptr;
    a->onScore = [&](Listener&) {
        if (!late) late = MakeListener("Late");  // subscribes during the raise
        b->gameObject()->SetActive(false);       // unsubscribes during the raise
        a->onScore = nullptr;
    };
    scoreChanged.Invoke(1);
    scoreChanged.Invoke(2);
    EXPECT_EQ(log.entries, (Calls{"A:1", "B:1", "A:2", "Late:2"}));
}

TEST_F(EventTest, FreeHandlerUnsubscribesByToken) {
    int calls = 0;
    auto token = scoreChanged.Subscribe([&](int) { ++calls; });
    scoreChanged.Invoke(1);
    scoreChanged.Unsubscribe(token);
    scoreChanged.Invoke(2);
    EXPECT_EQ(calls, 1);
}

// The second handler's object is destroyed at once by the first: it still gets this raise
// (its memory lives to the end of the frame) and is gone from the next one.
TEST_F(EventTest, SubscriberDestroyedAtOnceByAHandlerSafelyFinishesTheRaise) {
    Listener* killer = MakeListener("K");
    Listener* victim = MakeListener("V");
    killer->onScore = [victim](Listener& self) {
        Object::DestroyImmediate(victim->gameObject());
        self.onScore = nullptr;
    };
    auto* raiser = GameObject::Create("raiser")->AddComponent<Recorder>();
    raiser->onUpdate = [](Recorder&) { scoreChanged.Invoke(7); };
    RunFrames(1);  // the raise happens inside the frame; the victim's memory is released at its end
    RunFrames(1);
    EXPECT_EQ(log.entries, (Calls{"K:7", "V:7", "Render", "K:7", "Render"}));
    EXPECT_EQ(scoreChanged.Count(), 1u);
}

}  // namespace
