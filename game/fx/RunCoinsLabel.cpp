/*
 * Counts paid apples in a static and writes the total to the label each frame. A game over only
 * marks the run as finished; the next Playing clears the count, so the total can still be read in
 * between.
 */
#include "game/fx/RunCoinsLabel.h"

#include <string>

#include "engine/core/StaticState.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"

int RunCoinsLabel::coinsThisRun = 0;
bool RunCoinsLabel::runOver = false;

const bool RunCoinsLabel::staticsRegistered = StaticState::Register([] {
    coinsThisRun = 0;
    runOver = false;
});

void RunCoinsLabel::OnEnable() {
    GameMoments::ApplePaid.Subscribe(this, &RunCoinsLabel::OnApplePaid);
    GameManagerKnife::GameStateChanged.Subscribe(this, &RunCoinsLabel::OnGameStateChanged);
}

void RunCoinsLabel::OnDisable() {
    GameMoments::ApplePaid.Unsubscribe(this, &RunCoinsLabel::OnApplePaid);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &RunCoinsLabel::OnGameStateChanged);
}

void RunCoinsLabel::OnApplePaid(Vector2, Vector2) { ++coinsThisRun; }

void RunCoinsLabel::OnGameStateChanged(GameState state) {
    if (state == GameState::GameOver) runOver = true;
    // Playing with no game over before it, as after a won stage, keeps the count: 3 coins stay 3.
    if (state != GameState::Playing || !runOver) return;
    runOver = false;
    coinsThisRun = 0;
}

void RunCoinsLabel::LateUpdate() {
    if (!label) return;
    // Only 1 takes the singular; 0 reads "+0 coins this run".
    label->text = "+" + std::to_string(coinsThisRun) + (coinsThisRun == 1 ? " coin this run" : " coins this run");
}
