/*
 * Checks the stage counter, its stored best and the order of its announcements. CreateStore adds
 * the service and runs one frame, in which its start-up reset takes over a best already in the
 * preferences. Tests therefore write HIGHESTSTATE first, then create the service, and call Record
 * last so that start-up events stay out of the list.
 */
#include "game/flow/StateManager.h"

#include "tests/game/FlowTestWorld.h"

using knifeByFernhollow::StateManager;

namespace {

class StateManagerTest : public FlowTestWorld {
protected:
    StateManager* CreateStore() {
        auto* store = GameObject::Create("Progress")->AddComponent<StateManager>();
        RunFrames(1);  // Start resets
        return store;
    }

    // Both events feed one list, so a test can compare their order as well as their values.
    void Record() {
        StateManager::StateUpdated.Subscribe([this](int v) { events.push_back("state" + std::to_string(v)); });
        StateManager::HighestStateUpdated.Subscribe([this](int v) { events.push_back("high" + std::to_string(v)); });
    }

    std::vector<std::string> events;
};

TEST_F(StateManagerTest, ResetWithoutStoredBestStartsAtZero) {
    StateManager* store = CreateStore();
    EXPECT_EQ(StateManager::Instance(), store);
    EXPECT_EQ(store->CurrentState(), 0);
    EXPECT_EQ(store->HighestState(), 0);
    EXPECT_FALSE(store->HasNewBestState());
}

// From a best of 4, adding 5 announces the stage and then the best. Adding 0 announces stage 5
// again but no best, and clears the new-best flag.
TEST_F(StateManagerTest, NewBestIsStoredAndAnnouncedAfterTheStage) {
    Store().SetInt("HIGHESTSTATE", 4);
    StateManager* store = CreateStore();
    Record();

    store->AddState(5);
    EXPECT_EQ(store->CurrentState(), 5);
    EXPECT_EQ(store->HighestState(), 5);
    EXPECT_EQ(Store().GetInt("HIGHESTSTATE"), 5);
    EXPECT_TRUE(store->HasNewBestState());
    EXPECT_TRUE(Logged("CurrentState5"));

    store->AddState(0);
    EXPECT_FALSE(store->HasNewBestState());
    EXPECT_EQ(events, (std::vector<std::string>{"state5", "high5", "state5"}));
}

// The service still holds 3 in memory after the key is deleted, so a stage of 3 only equals the
// best and must leave the key absent.
TEST_F(StateManagerTest, ReachingTheBestExactlyDoesNotWriteIt) {
    Store().SetInt("HIGHESTSTATE", 3);
    StateManager* store = CreateStore();
    Store().DeleteKey("HIGHESTSTATE");  // a write would bring it back

    store->AddState(3);
    EXPECT_FALSE(Store().HasKey("HIGHESTSTATE"));
    EXPECT_FALSE(store->HasNewBestState());
}

// An equal value (7) and a lower one (2) are both ignored, without an event.
TEST_F(StateManagerTest, LowerHighStateChangesNothing) {
    Store().SetInt("HIGHESTSTATE", 7);
    StateManager* store = CreateStore();
    Record();
    store->UpdateHighState(7);
    store->UpdateHighState(2);
    EXPECT_EQ(store->HighestState(), 7);
    EXPECT_TRUE(events.empty());
}

// The reset clears the current stage but not the best. There is no floor at zero: 0 plus -2 gives
// -2.
TEST_F(StateManagerTest, ResetKeepsANewBestAndNegativeAmountsAreAdded) {
    StateManager* store = CreateStore();
    store->AddState(9);
    store->ResetState();
    EXPECT_EQ(store->CurrentState(), 0);
    EXPECT_EQ(store->HighestState(), 9);
    store->AddState(-2);
    EXPECT_EQ(store->CurrentState(), -2);
    EXPECT_EQ(store->HighestState(), 9);
}

TEST_F(StateManagerTest, DuplicateRemovesItselfAndSurvivesLoads) {
    StateManager* first = CreateStore();
    first->AddState(4);
    // The scene builds a rival on load, while the first service has to survive that load with its
    // stage of 4.
    engine->RegisterScene("knifegame", [](Scene&) { GameObject::Create("Progress")->AddComponent<StateManager>(); });
    engine->LoadScene("knifegame");
    RunFrames(2);

    EXPECT_EQ(StateManager::Instance(), first);
    EXPECT_EQ(first->CurrentState(), 4);  // the duplicate's start-up reset never ran
    EXPECT_EQ(engine->FindObjectsOfType<StateManager>().size(), 1u);
}

}  // namespace
