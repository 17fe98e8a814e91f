/*
 * FinishState starts a countdown, and Update plays the stars at the target picture's position when
 * it runs out.
 */
#include "game/fx/BreakConfetti.h"

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/ComfortSettings.h"

void BreakConfetti::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &BreakConfetti::OnGameStateChanged);
}

void BreakConfetti::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &BreakConfetti::OnGameStateChanged);
}

void BreakConfetti::OnGameStateChanged(GameState state) {
    if (state == GameState::FinishState && !ComfortSettings::ReducedMotion()) dueIn = delay;
}

void BreakConfetti::Update() {
    if (dueIn < 0) return;
    dueIn -= Time::deltaTime();
    // The frame that takes dueIn below 0 goes on to the burst; later frames return at the top, so
    // each win bursts once.
    if (dueIn >= 0) return;
    if (stars && targetPicture) stars->PlayAt(targetPicture->transform()->position());
}
