#include "game/fx/ThrowHint.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"

using knifeByFernhollow::StateManager;

namespace {
bool NewPlayersFirstStage() {
    const StateManager* progress = StateManager::Instance();
    return progress && progress->CurrentState() == 1 && progress->HighestState() <= 1;
}
}  // namespace

void ThrowHint::Start() {
    if (hint) hint->SetActive(false);
}

// The knives are counted before Playing, as the stage is made: a throw in the very frame the
// stage starts playing already took one, and then no hint is due.
void ThrowHint::Update() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!hint || !game || phase == Phase::Done) return;
    if (phase == Phase::Waiting) {
        if (game->GameState() != GameState::Playing) {
            knivesAtStart = game->knifeCount;
            return;
        }
        if (!NewPlayersFirstStage() || game->knifeCount < knivesAtStart) {
            phase = Phase::Done;
            return;
        }
        hint->SetActive(true);
        phase = Phase::Showing;
    }
    if (game->knifeCount < knivesAtStart || game->GameState() != GameState::Playing) {
        hint->SetActive(false);
        phase = Phase::Done;
    }
}
