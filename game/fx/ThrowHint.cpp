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

void ThrowHint::Update() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!hint || !game || phase == Phase::Done) return;
    if (phase == Phase::Waiting) {
        if (game->GameState() != GameState::Playing) return;
        if (!NewPlayersFirstStage()) {
            phase = Phase::Done;
            return;
        }
        knivesAtStart = game->knifeCount;
        hint->SetActive(true);
        phase = Phase::Showing;
    }
    if (game->knifeCount < knivesAtStart || game->GameState() != GameState::Playing) {
        hint->SetActive(false);
        phase = Phase::Done;
    }
}
