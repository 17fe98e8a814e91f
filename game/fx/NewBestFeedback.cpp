/*
 * At each game over, compares the best stage reached with the remembered one and plays the
 * celebration if it has gone beyond.
 */
#include "game/fx/NewBestFeedback.h"

#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/CelebratedMoments.h"
#include "game/fx/Celebration.h"

using knifeByFernhollow::StateManager;

void NewBestFeedback::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &NewBestFeedback::OnGameStateChanged);
}

void NewBestFeedback::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &NewBestFeedback::OnGameStateChanged);
}

void NewBestFeedback::OnGameStateChanged(GameState state) {
    const StateManager* progress = StateManager::Instance();
    if (state != GameState::GameOver || !progress) return;
    // Read before Beyond is called, so it holds the earlier best whatever that call remembers.
    const int earlierBest = CelebratedMoments::Remembered(CelebratedMoments::bestStageKey);
    const int best = progress->HighestState();
    // Beyond stands first so that it runs even when the earlier best is 0 or no banner is set.
    if (CelebratedMoments::Beyond(CelebratedMoments::bestStageKey, best) && earlierBest > 0 && newBest)
        newBest->Play("");
}
