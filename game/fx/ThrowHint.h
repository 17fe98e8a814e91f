#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// "Tap to throw" for a new player: shown when the first stage of someone who never got past
// it begins, gone with the first throw. It only watches the game (its state, the knives left),
// from before the stage plays, so a throw in Playing's very first frame is seen too.
class ThrowHint : public Behaviour {
public:
    Ref<GameObject> hint;

    void Start() override;
    void Update() override;

private:
    enum class Phase { Waiting, Showing, Done };
    Phase phase = Phase::Waiting;
    int knivesAtStart = 0;
};
