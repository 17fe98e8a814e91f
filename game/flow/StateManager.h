#pragma once
#include <string>

#include "engine/core/Core.h"

namespace knifeByFernhollow {

// The stage ("state") being played, for the whole run of the app, and the highest stage ever
// reached, kept in the preference store. Lives on a scene object that survives scene loads;
// duplicates brought by later loads remove themselves at once.
class StateManager : public Behaviour {
public:
    static StateManager* Instance() { return instance.get(); }

    // Raised with the new CurrentState by every AddState.
    static Event<int> StateUpdated;
    // Raised with the new HighestState when it rises.
    static Event<int> HighestStateUpdated;

    int CurrentState() const { return currentState; }
    int HighestState() const { return highestState; }
    bool HasNewBestState() const { return hasNewBestState; }

    // CurrentState back to 0 and HighestState re-read from the store. Raises nothing.
    void ResetState();
    // Adds any amount (0 and negative included), logs "CurrentState<n>", raises StateUpdated,
    // then raises the highest stage if it was passed.
    void AddState(int amount);
    void UpdateHighState(int newHighState);

    void Awake() override;
    void Start() override;

private:
    static inline const std::string HIGHESTSTATE = "HIGHESTSTATE";
    static Ref<StateManager> instance;

    int currentState = 0;
    int highestState = 0;
    bool hasNewBestState = false;
};

}  // namespace knifeByFernhollow
