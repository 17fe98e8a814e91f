/*
 * Winning a stage starts a clock at 0. Update advances it, calls Begin once startAfter has passed,
 * and from then on has Place move the picture each frame. An age below 0 means idle, and sweeping
 * means Begin has found its picture.
 */
#include "game/fx/NextTargetSweep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/ComfortSettings.h"

void NextTargetSweep::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &NextTargetSweep::OnGameStateChanged);
}

void NextTargetSweep::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &NextTargetSweep::OnGameStateChanged);
}

void NextTargetSweep::OnGameStateChanged(GameState state) {
    if (state == GameState::FinishState) age = 0;
}

void NextTargetSweep::Update() {
    if (age < 0) return;
    age += Time::deltaTime();
    if (!sweeping && age >= startAfter) Begin();
    // Runs in the same frame as Begin, so the picture just shown is moved to its starting point at
    // once.
    if (sweeping) Place();
}

// Asked only now: after a boss the game moves its boss point on once the break has begun.
void NextTargetSweep::Begin() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!sweep || !targetPicture || !game) {
        // Gives this sweep up; otherwise Begin would be tried again every frame.
        age = -1;
        return;
    }
    const std::vector<std::string> pictures = game->NextStatePictures();
    // Only the first picture named is used; an empty list and an unknown name both end in the
    // check below.
    const auto picture = pictures.empty() ? game->statePictures.end() : game->statePictures.find(pictures.front());
    if (picture == game->statePictures.end()) {
        age = -1;
        return;
    }
    Transform* board = targetPicture->transform();
    // Kept from this moment, so the sweep's goal stays put even if the board moves later.
    place = board->position();
    sweep->sprite = picture->second;
    sweep->transform()->SetLocalScale(board->lossyScale());
    sweep->transform()->SetRotation(board->rotation());
    sweep->gameObject()->SetActive(true);
    sweeping = true;
}

void NextTargetSweep::Place() const {
    const float t = Mathf::Clamp01((age - startAfter) / sweepTime);
    // Fast at first, then slowing: halfway through the time it is 0.875, leaving 0.75 of the
    // default 6 units to go.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    const bool gentle = ComfortSettings::ReducedMotion();
    const float away = gentle ? 0 : sweepFrom * (1 - eased);
    sweep->transform()->SetPosition({place.x + away, place.y, place.z});
    sweep->color.a = gentle ? t : 1;
}
