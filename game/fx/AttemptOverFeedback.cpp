/*
 * Gathers an attempt's results from events and presents them at game over. ApplePaid raises a coin
 * count and HighestStateUpdated records the latest best stage; the GameOver state change then
 * reads both to set the labels and hand the board's pictures to a fading copy. Only events raised
 * while this is enabled are counted.
 */
#include "game/fx/AttemptOverFeedback.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/FadingCopy.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/ComfortSettings.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::StateManager;

void AttemptOverFeedback::OnEnable() {
    StateManager::HighestStateUpdated.Subscribe(this, &AttemptOverFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Subscribe(this, &AttemptOverFeedback::OnGameStateChanged);
    GameMoments::ApplePaid.Subscribe(this, &AttemptOverFeedback::OnApplePaid);
}

void AttemptOverFeedback::OnDisable() {
    StateManager::HighestStateUpdated.Unsubscribe(this, &AttemptOverFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &AttemptOverFeedback::OnGameStateChanged);
    GameMoments::ApplePaid.Unsubscribe(this, &AttemptOverFeedback::OnApplePaid);
}

void AttemptOverFeedback::OnHighestStateUpdated(int highest) { bestRaisedTo = highest; }

void AttemptOverFeedback::OnApplePaid(Vector2, Vector2) { ++attemptCoins; }

void AttemptOverFeedback::OnGameStateChanged(GameState state) {
    // A stage prepared before any stage is counted is an attempt's first.
    const StateManager* progress = StateManager::Instance();
    // Later stages of the same attempt keep the count: a Prepare with CurrentState at 3 leaves it
    // alone.
    if (state == GameState::Prepare && progress && progress->CurrentState() == 0) attemptCoins = 0;
    if (state != GameState::GameOver) return;
    // The threshold itself qualifies: with newBestFrom at 5, a best of 5 counts and 4 does not.
    const bool newBest = bestRaisedTo >= newBestFrom;
    if (newBestLabel) newBestLabel->SetActive(newBest);
    SinkTheBoard();
    ShowTheAttempt(newBest);
    // Cleared only after ShowTheAttempt has read it.
    attemptCoins = 0;
}

void AttemptOverFeedback::SinkTheBoard() {
    if (!boardCopy || !targetPicture) return;
    std::vector<SpriteRenderer*> board;
    // Pictures hidden in the hierarchy are left out, so the copy doesn't bring them back into
    // view.
    for (SpriteRenderer* picture : targetPicture->GetComponentsInChildren<SpriteRenderer>())
        if (picture->gameObject()->activeInHierarchy()) board.push_back(picture);
    // Reduced motion still takes the copy, with a sink distance of 0.
    boardCopy->sinkDistance = ComfortSettings::ReducedMotion() ? 0 : boardSink;
    boardCopy->Take(board);
}

void AttemptOverFeedback::ShowTheAttempt(bool newBest) {
    if (coinLine) {
        // Only exactly one is singular: "0 coins", "1 coin", "2 coins".
        coinLine->text = std::to_string(attemptCoins) + (attemptCoins == 1 ? " coin" : " coins");
        FeedbackTweens::Show(coinLine->GetComponent<TweenEvents>());
    }
    if (newBestLine && newBest) FeedbackTweens::Show(newBestLine->GetComponent<TweenEvents>());
}
