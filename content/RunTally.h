#pragma once
#include <cstdint>

#include "engine/core/EngineModule.h"
#include "game/flow/GameState.h"

class GameManagerKnife;

// Counts what a run did, for the program's summary and for --stages: completed stages (bosses
// among them), knives thrown, failed attempts and coins won. It watches the game manager at the
// end of every frame, so it needs nothing from the game's own code.
class RunTally : public EngineModule {
public:
    // Stages whose last knife stuck, boss stages included.
    int stages() const { return completedStages; }
    int bosses() const { return beatenBosses; }
    int throws() const { return knivesThrown; }
    // Attempts that ended in a game over.
    int fails() const { return failedAttempts; }
    // The wallet's balance now minus the balance when the run began.
    int coinsWon() const;

    void Present() override;

private:
    void FollowState(GameManagerKnife& manager);

    const GameManagerKnife* watched = nullptr;
    uint64_t watchedId = 0;
    GameState lastState = GameState::GameOver;
    int lastKnifeCount = 0;
    bool startingBalanceKnown = false;
    int startingBalance = 0;
    int completedStages = 0;
    int beatenBosses = 0;
    int knivesThrown = 0;
    int failedAttempts = 0;
};
