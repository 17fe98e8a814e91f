/*
 * Turns game states into player states: Prepare gives Prepare, Playing gives Living, and other
 * game states leave the value alone. Die is set from the keyboard shortcut, just before the
 * manager is asked to revive.
 */
#include "game/board/PlayerController.h"

#include "engine/platform/Input.h"
#include "game/flow/GameManagerKnife.h"

Ref<PlayerController> PlayerController::instance;
Event<::PlayerState> PlayerController::PlayerStateChanged;

const bool PlayerController::staticsRegistered = StaticState::Register([] {
    instance = nullptr;
    PlayerStateChanged.Clear();
});

// A newer player replaces the older one at once.
void PlayerController::Awake() {
    if (PlayerController* older = instance.get(); older && older != this) Object::DestroyImmediate(older->gameObject());
    instance = this;
}

void PlayerController::OnDestroy() {
    // Only the registered player clears the reference, so a replaced one cannot erase its
    // successor when it is destroyed.
    if (instance.get() == this) instance = nullptr;
}

void PlayerController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &PlayerController::OnGameStateChanged);
}

void PlayerController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &PlayerController::OnGameStateChanged);
}

void PlayerController::SetPlayerState(::PlayerState value) {
    if (value == playerState) return;
    // Stored before the event is raised, so a listener that reads PlayerState() already sees the
    // new value.
    playerState = value;
    PlayerStateChanged.Invoke(value);
}

void PlayerController::OnGameStateChanged(::GameState state) {
    if (state == ::GameState::Prepare) PlayerPrepare();
    else if (state == ::GameState::Playing) PlayerLiving();
}

void PlayerController::Update() {
    GameManagerKnife* manager = GameManagerKnife::Instance();
    if (!manager || manager->GameState() != ::GameState::Playing || !Input::GetKeyDown("o")) return;
    PlayerDie();
    manager->Revive();
}
