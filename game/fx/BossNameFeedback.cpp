/*
 * Writes the entering boss's name into the label and switches the label's object off when the
 * state turns to FinishState.
 */
#include "game/fx/BossNameFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"

void BossNameFeedback::OnEnable() {
    GameMoments::BossEntered.Subscribe(this, &BossNameFeedback::OnBossEntered);
    GameManagerKnife::GameStateChanged.Subscribe(this, &BossNameFeedback::OnGameStateChanged);
}

void BossNameFeedback::OnDisable() {
    GameMoments::BossEntered.Unsubscribe(this, &BossNameFeedback::OnBossEntered);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &BossNameFeedback::OnGameStateChanged);
}

void BossNameFeedback::OnBossEntered(std::string bossName) {
    // This sets the words and leaves the label's object as it is, on or off; an unset label drops
    // the name.
    if (label) label->text = std::move(bossName);
}

void BossNameFeedback::OnGameStateChanged(GameState state) {
    if (state == GameState::FinishState && label) label->gameObject()->SetActive(false);
}
