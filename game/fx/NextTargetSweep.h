#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/flow/GameState.h"

class SpriteRenderer;

// A stage won: while the curtain closes, the next stage's target (its picture is known ahead)
// sweeps in from the side to the board's place, under the curtain, so the board the next stage
// opens on is the one already seen arriving. With reduced motion it fades in where it will be.
class NextTargetSweep : public Behaviour {
public:
    Ref<SpriteRenderer> targetPicture;
    // Drawn in the world, under the curtain; shown only during the sweep.
    Ref<SpriteRenderer> sweep;
    float startAfter = 1.5f;  // seconds after the break: as the curtain starts to close
    float sweepTime = 0.9f;
    float sweepFrom = 6;  // world units to the right of the board's place

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);
    void Begin();
    void Place() const;

    float age = -1;  // seconds since the break; below 0 while none waits
    bool sweeping = false;
    Vector3 place;
};
