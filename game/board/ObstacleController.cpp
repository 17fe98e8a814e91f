/*
 * Waits for the finish state, then hands the obstacle's parts to BoardItem, which throws it off
 * the target. It listens only while enabled.
 */
#include "game/board/ObstacleController.h"

#include "game/board/BoardItem.h"
#include "game/flow/GameManagerKnife.h"

namespace {
constexpr float flyOffImpulse = 6.0f;
constexpr float flyOffTorque = 10.0f;
}  // namespace

void ObstacleController::Start() {
    edgeCollider = GetComponent<EdgeCollider2D>();
    rigid = GetComponent<Rigidbody2D>();
    target = BoardItem::FindTarget();
}

void ObstacleController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &ObstacleController::OnGameStateChanged);
}

void ObstacleController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &ObstacleController::OnGameStateChanged);
}

void ObstacleController::OnGameStateChanged(GameState state) {
    // A null target, collider or body is accepted here; the obstacle is still destroyed after its
    // delay.
    if (state == GameState::FinishState)
        BoardItem::FlyOffOutward(target, *transform(), edgeCollider.get(), rigid.get(), flyOffImpulse, flyOffTorque);
}
