#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class Text;

// The coins the apples paid this run, on the game-over screen. A run lasts from the first
// Playing after a game over (or after the application starts) to the next game over, through
// every reload of the scene between, so the count lives in statics.
class RunCoinsLabel : public Behaviour {
public:
    Ref<Text> label;

    static int CoinsThisRun() { return coinsThisRun; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnApplePaid(Vector2 at, Vector2 up);
    void OnGameStateChanged(GameState state);

    static int coinsThisRun;
    static bool runOver;
    static const bool staticsRegistered;
};
