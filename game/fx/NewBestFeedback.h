#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class Celebration;

// A new best stage, as an attempt ends: celebrated when the best stage has passed the best of
// every earlier attempt (CelebratedMoments remembers it), never for the very first attempt,
// whose every stage is a best, and once for each new best. Its banner needs no detail: the
// game-over screen under it shows the stage.
class NewBestFeedback : public Behaviour {
public:
    Ref<Celebration> newBest;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
};
