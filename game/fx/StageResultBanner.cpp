/*
 * Counts the coins paid while the stage runs and turns them into a line of text when FinishState
 * arrives. The line and the banner are chosen by the same boss test, and the text is written
 * before the banner is shown. A normal stage also starts a countdown, which Update runs down to
 * light one more dot.
 */
#include "game/fx/StageResultBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GameMoments.h"
#include "game/fx/UpcomingStage.h"

using knifeByFernhollow::StateManager;

void StageResultBanner::OnEnable() {
    GameMoments::ApplePaid.Subscribe(this, &StageResultBanner::OnApplePaid);
    GameManagerKnife::GameStateChanged.Subscribe(this, &StageResultBanner::OnGameStateChanged);
}

void StageResultBanner::OnDisable() {
    GameMoments::ApplePaid.Unsubscribe(this, &StageResultBanner::OnApplePaid);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &StageResultBanner::OnGameStateChanged);
}

// One coin is counted for each event, wherever it was paid. The sum is read at FinishState, so a
// coin paid after that is not in the line.
void StageResultBanner::OnApplePaid(Vector2, Vector2) { ++coinsThisStage; }

void StageResultBanner::OnGameStateChanged(GameState state) {
    if (state != GameState::FinishState) return;
    const bool boss = GameManagerKnife::Instance()->IsBossState();
    WriteResult(boss ? bossDefeatedResult : stageClearResult);
    FeedbackTweens::Show(boss ? bossDefeatedBanner.get() : stageClearBanner.get());
    // A beaten boss starts no countdown, so nextDotIn stays below 0 and no dot lights for it.
    if (!boss) nextDotIn = nextDotDelay;
}

void StageResultBanner::WriteResult(const Ref<Text>& line) const {
    if (!line) return;
    std::string result;
    // With no coins the line holds only what comes next, rather than "+0 coins".
    if (coinsThisStage > 0)
        result = "+" + std::to_string(coinsThisStage) + (coinsThisStage == 1 ? " coin" : " coins") + "   ";
    line->text = result + WhatComesNext();
    if (auto* tween = line->GetComponent<TweenEvents>()) tween->Play(FeedbackTweens::show);
}

std::string StageResultBanner::WhatComesNext() const {
    const StateManager* progress = StateManager::Instance();
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!progress || !game) return "";
    const UpcomingStage next = UpcomingStage::After(progress->CurrentState(), game->IsBossState(), bossStages);
    if (!next.boss) return "Next: stage " + std::to_string(next.stage);
    // A boss that follows a boss can only be the table's last one repeating, as
    // UpcomingStage::After gives no other boss after a boss.
    return game->IsBossState() ? "Next: the boss again" : "Next: the boss";
}

void StageResultBanner::Update() {
    if (nextDotIn < 0) return;
    nextDotIn -= Time::deltaTime();
    // The step that takes the countdown below 0 lights the dot, and the test at the top then stops
    // every later frame, so one win lights one dot.
    if (nextDotIn < 0) LightNextDot();
}

void StageResultBanner::LightNextDot() {
    for (const Ref<GameObject>& dot : stageDots) {
        // Dots already active count as lit, so the first inactive one in list order is next. The
        // list must therefore follow the row's order; when all are lit nothing happens.
        if (!dot || dot->activeSelf()) continue;
        dot->SetActive(true);
        if (auto* tween = dot->GetComponent<TweenEvents>()) tween->Play(FeedbackTweens::show);
        return;
    }
}
