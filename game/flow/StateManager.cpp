/*
 * Tracks the stage being played and keeps the best one in PlayerPrefs. AddState announces the new
 * count first, then has UpdateHighState store and announce a record; ResetState starts over from
 * the stored best.
 */
#include "game/flow/StateManager.h"

#include "engine/core/RunLongInstance.h"
#include "engine/platform/PlayerPrefs.h"

namespace knifeByFernhollow {

Event<int> StateManager::StateUpdated;
Event<int> StateManager::HighestStateUpdated;
Ref<StateManager> StateManager::instance;

namespace {
const bool registered = StaticState::Register([] {
    StateManager::StateUpdated.Clear();
    StateManager::HighestStateUpdated.Clear();
});
}  // namespace

void StateManager::Awake() { ClaimRunLongInstance(instance, this); }

void StateManager::Start() { ResetState(); }

void StateManager::ResetState() {
    currentState = 0;
    highestState = PlayerPrefs::GetInt(HIGHESTSTATE, 0);
    hasNewBestState = false;
}

void StateManager::AddState(int amount) {
    currentState += amount;
    Log::Info("CurrentState" + std::to_string(currentState));
    StateUpdated.Invoke(currentState);
    // Strictly greater: with a best of 5, reaching 5 is no record, reaching 6 is. The flag changes
    // after both events, so their handlers still read its previous value.
    if (highestState < currentState) {
        UpdateHighState(currentState);
        hasNewBestState = true;
    } else {
        hasNewBestState = false;
    }
}

void StateManager::UpdateHighState(int newHighState) {
    if (highestState >= newHighState) return;
    highestState = newHighState;
    PlayerPrefs::SetInt(HIGHESTSTATE, highestState);
    HighestStateUpdated.Invoke(highestState);
}

}  // namespace knifeByFernhollow
