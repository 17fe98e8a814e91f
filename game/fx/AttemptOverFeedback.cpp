#include "game/fx/AttemptOverFeedback.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/FadingCopy.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/ComfortSettings.h"

using knifeByFernhollow::StateManager;

void AttemptOverFeedback::OnEnable() {
    StateManager::HighestStateUpdated.Subscribe(this, &AttemptOverFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Subscribe(this, &AttemptOverFeedback::OnGameStateChanged);
}

void AttemptOverFeedback::OnDisable() {
    StateManager::HighestStateUpdated.Unsubscribe(this, &AttemptOverFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &AttemptOverFeedback::OnGameStateChanged);
}

void AttemptOverFeedback::OnHighestStateUpdated(int highest) { bestRaisedTo = highest; }

void AttemptOverFeedback::OnGameStateChanged(GameState state) {
    if (state != GameState::GameOver) return;
    if (newBestLabel) newBestLabel->SetActive(bestRaisedTo >= newBestFrom);
    SinkTheBoard();
}

void AttemptOverFeedback::SinkTheBoard() {
    if (!boardCopy || !targetPicture) return;
    std::vector<SpriteRenderer*> board;
    for (SpriteRenderer* picture : targetPicture->GetComponentsInChildren<SpriteRenderer>())
        if (picture->gameObject()->activeInHierarchy()) board.push_back(picture);
    boardCopy->sinkDistance = ComfortSettings::ReducedMotion() ? 0 : boardSink;
    boardCopy->Take(board);
}
