/*
 * Follows the game's state changes and plays the leaving tween when Playing comes straight after
 * Prepare and is not a restart.
 */
#include "game/fx/LeavingHomeFeedback.h"

#include "engine/ui/Image.h"
#include "engine/ui/TweenEvents.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/FeedbackTweens.h"

void LeavingHomeFeedback::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &LeavingHomeFeedback::OnGameStateChanged);
}

void LeavingHomeFeedback::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &LeavingHomeFeedback::OnGameStateChanged);
}

void LeavingHomeFeedback::OnGameStateChanged(GameState state) {
    const bool fromHome =
        state == GameState::Playing && lastState == GameState::Prepare && !GameManagerKnife::IsRestart();
    // Stored after the comparison but before the early return, so changes that show nothing are
    // remembered too.
    lastState = state;
    if (!fromHome || !leaving) return;
    if (knifeCopy && homeKnife) knifeCopy->sprite = homeKnife->sprite;
    FeedbackTweens::Show(leaving.get());
}
