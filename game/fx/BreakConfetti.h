#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class ParticleSystem;
class SpriteRenderer;

// A stage won: once the target's crumbs have fallen away, stars burst once more where it was
// and drift down the sky while the banner holds, so the break's wait never stands still. None
// when motion is reduced.
class BreakConfetti : public Behaviour {
public:
    Ref<ParticleSystem> stars;
    Ref<SpriteRenderer> targetPicture;
    float delay = 0.5f;  // seconds after the break

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);

    float dueIn = -1;  // seconds until the burst; below 0 when none is due
};
