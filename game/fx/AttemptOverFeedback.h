#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class FadingCopy;
class SpriteRenderer;
class Text;

// An attempt over: the game switches the board off at once, so a copy of it takes its place
// and sinks away as it fades; while it sinks, the attempt's coins and (when this stage raised
// the best stage) "New best!" come in over it, so the wait before the game-over screen tells
// the player how the attempt went. On the game-over screen, "New best!" under the best stage.
class AttemptOverFeedback : public Behaviour {
public:
    Ref<SpriteRenderer> targetPicture;
    // Sinks this far (world units) unless motion is reduced.
    Ref<FadingCopy> boardCopy;
    float boardSink = 1.2f;
    Ref<GameObject> newBestLabel;
    int newBestFrom = 2;  // a first stage is every new player's best: no moment for it
    // Lines over the sinking board; each shows with FeedbackTweens::Show.
    Ref<Text> coinLine;
    Ref<Text> newBestLine;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHighestStateUpdated(int highest);
    void OnGameStateChanged(GameState state);
    void OnApplePaid(Vector2 where, Vector2 up);
    void SinkTheBoard();
    void ShowTheAttempt(bool newBest);

    int bestRaisedTo = 0;  // the best stage this stage's start set; 0 when it set none
    // Coins the apples paid since the attempt's first stage; an attempt spans scene loads.
    static inline int attemptCoins = 0;
};
