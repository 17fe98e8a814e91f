#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class Text;
class TweenEvents;

// A stage won, on the screen: its banner ("Stage clear" or "Boss defeated"), the banner's
// second line with the stage's result and what comes next ("+2 coins   Next: stage 4", "Next:
// the boss", "Next: the boss again" after the table's last boss; brought in by its own
// FeedbackTweens::show a moment after the banner), and the next page dot lit a moment later.
class StageResultBanner : public Behaviour {
public:
    Ref<TweenEvents> stageClearBanner;
    Ref<TweenEvents> bossDefeatedBanner;
    Ref<Text> stageClearResult;
    Ref<Text> bossDefeatedResult;
    // The stage numbers the bosses share (each follows the normal stage of its number).
    std::set<int> bossStages;
    // The stage row's lit dots: the next one lights a moment after a break.
    std::vector<Ref<GameObject>> stageDots;
    float nextDotDelay = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnApplePaid(Vector2 at, Vector2 up);
    void OnGameStateChanged(GameState state);
    void WriteResult(const Ref<Text>& line) const;
    std::string WhatComesNext() const;
    void LightNextDot();

    int coinsThisStage = 0;
    float nextDotIn = -1;  // seconds until the next dot lights; below 0 when none waits
};
