#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class FadingCopy;
class SpriteRenderer;

// An attempt over: the game switches the board off at once, so a copy of it takes its place
// and sinks away as it fades; on the game-over screen, "New best!" when this stage raised the
// best stage.
class AttemptOverFeedback : public Behaviour {
public:
    Ref<SpriteRenderer> targetPicture;
    // Sinks this far (world units) unless motion is reduced.
    Ref<FadingCopy> boardCopy;
    float boardSink = 1.2f;
    Ref<GameObject> newBestLabel;
    int newBestFrom = 2;  // a first stage is every new player's best: no moment for it

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHighestStateUpdated(int highest);
    void OnGameStateChanged(GameState state);
    void SinkTheBoard();

    int bestRaisedTo = 0;  // the best stage this stage's start set; 0 when it set none
};
