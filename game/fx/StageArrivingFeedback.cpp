/*
 * Decides once, in Start, whether the stage just made gets a label, from the restart flag, the
 * stage number and the boss state. Only then is the label written, activated and animated.
 */
#include "game/fx/StageArrivingFeedback.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/FeedbackTweens.h"

using knifeByFernhollow::StateManager;

// Runs after the game manager's start, which has made the stage and advanced its number.
void StageArrivingFeedback::Start() {
    const StateManager* progress = StateManager::Instance();
    if (!label || !progress || !GameManagerKnife::IsRestart() || progress->CurrentState() < 1) return;
    // Without a game manager the stage counts as a normal one and the label still shows.
    if (GameManagerKnife::Instance() && GameManagerKnife::Instance()->IsBossState()) return;
    // The words are set before the label is activated, so it does not appear with its old text.
    label->text = "Stage " + std::to_string(progress->CurrentState());
    label->gameObject()->SetActive(true);
    if (auto* tween = label->GetComponent<TweenEvents>()) tween->Play(FeedbackTweens::show);
}
