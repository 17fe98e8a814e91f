#include "game/board/ObstacleController.h"

#include "game/board/BoardImpulse.h"
#include "game/board/BoardItem.h"
#include "game/flow/GameManagerKnife.h"

namespace {
constexpr float flyOffImpulse = 6.0f;
constexpr float flyOffTorque = 10.0f;
constexpr float flyOffLifetime = 2.0f;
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
    if (state != GameState::FinishState) return;
    Vector2 centre = BoardItem::PushCentre(target, *transform());
    if (edgeCollider) edgeCollider->SetEnabled(false);
    Vector2 d = (Vector2{transform()->position()} - centre).normalized();
    if (rigid) BoardImpulse::Release(*rigid, d * flyOffImpulse, centre, flyOffTorque);
    Object::Destroy(gameObject(), flyOffLifetime);
}
