/*
 * Caches its body, collider and the board's target in Start, then waits for a FinishState notice,
 * which hands all three to BoardItem::FlyOffOutward; the subscription that brings the notice is
 * held from OnEnable to OnDisable, and other states change nothing.
 */
#include "game/board/StaticKnifeController.h"

#include "game/board/BoardItem.h"
#include "game/flow/GameManagerKnife.h"

namespace {
constexpr float flyOffImpulse = 8.0f;
constexpr float flyOffTorque = 7.0f;
}  // namespace

void StaticKnifeController::Start() {
    rigid = GetComponent<Rigidbody2D>();
    boxCollider = GetComponent<BoxCollider2D>();
    target = BoardItem::FindTarget();
}

void StaticKnifeController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &StaticKnifeController::OnGameStateChanged);
}

void StaticKnifeController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &StaticKnifeController::OnGameStateChanged);
}

void StaticKnifeController::OnGameStateChanged(GameState state) {
    if (state == GameState::FinishState)
        BoardItem::FlyOffOutward(target, *transform(), boxCollider.get(), rigid.get(), flyOffImpulse, flyOffTorque);
}
