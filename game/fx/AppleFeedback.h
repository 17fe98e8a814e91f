#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class FloatingLabels;
class ParticleSystem;
class TweenEvents;

// An apple paid a coin: its juice bursts (the game flies only its halves), a "+1" rises from
// it and the coin counter swells (plays FeedbackTweens::show).
class AppleFeedback : public Behaviour {
public:
    Ref<ParticleSystem> juice;
    Ref<FloatingLabels> coinLabels;
    Ref<TweenEvents> coinPulse;
    Color labelColor{1, 0.8f, 0.3f, 1};
    // Where the "+1" pops up, from the apple's place on the rim (world units, up the screen).
    float labelLift = 0.9f;
    // The apple's middle, out from its place on the rim along its own up (world units).
    float centreLift = 0.38f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplePaid(Vector2 at, Vector2 up);
};
