/*
 * Derives a run's counts by comparing the game manager and the wallet with values remembered from
 * earlier Present calls. The first wallet seen fixes the starting balance, and the first sight of
 * a manager only records its values. Later calls count the changes.
 */
#include "content/RunTally.h"

#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"

using knifeByFernhollow::CoinManager;

int RunTally::coinsWon() const {
    const CoinManager* wallet = CoinManager::Instance();
    return wallet && startingBalanceKnown ? wallet->Coins() - startingBalance : 0;
}

void RunTally::Present() {
    if (!startingBalanceKnown) {
        if (const CoinManager* wallet = CoinManager::Instance()) {
            startingBalance = wallet->Coins();
            startingBalanceKnown = true;
        }
    }
    if (GameManagerKnife* manager = GameManagerKnife::Instance()) FollowState(*manager);
}

void RunTally::FollowState(GameManagerKnife& manager) {
    // A fresh load brings a fresh manager: its counts start from its own values.
    if (&manager != watched || manager.GetInstanceID() != watchedId) {
        watched = &manager;
        watchedId = manager.GetInstanceID();
        lastState = manager.GameState();
        lastKnifeCount = manager.knifeCount;
        return;
    }
    const GameState state = manager.GameState();
    if (state != lastState) {
        if (state == GameState::FinishState) {
            ++completedStages;
            if (manager.IsBossState()) ++beatenBosses;
        }
        if (state == GameState::GameOver) ++failedAttempts;
        lastState = state;
    }
    // Only a falling count is a throw: 7 to 5 adds 2, while a refill from 0 to 8 adds nothing and
    // just becomes the new mark.
    if (manager.knifeCount < lastKnifeCount) knivesThrown += lastKnifeCount - manager.knifeCount;
    lastKnifeCount = manager.knifeCount;
}
