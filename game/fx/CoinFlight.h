#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class RectTransform;
class TweenEvents;

// A normal stage won with apples paid: while the banner holds, the stage's coins fly one after
// the other from the banner's result line to the HUD's coin counter, which swells (plays
// FeedbackTweens::show) as each lands. The counter already holds them: this only shows where
// they went. A boss's stage has no counter in view, so none fly.
class CoinFlight : public Behaviour {
public:
    Ref<RectTransform> from;
    Ref<RectTransform> to;
    Ref<TweenEvents> counterPulse;
    // The flying coins, children of an element centred on the canvas; at most this many fly.
    std::vector<Ref<RectTransform>> coins;
    float startAfter = 0.9f;  // seconds after the break: once the result line is in
    float flightTime = 0.45f;
    float stagger = 0.12f;
    float arc = 120;  // canvas units the path bows up by, half way

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnApplePaid(Vector2 at, Vector2 up);
    void OnGameStateChanged(GameState state);
    bool Place(size_t coin, float t);

    int coinsThisStage = 0;
    float age = -1;     // seconds since the break; below 0 while none fly
    size_t landed = 0;  // coins that have reached the counter
};
