#pragma once
#include "engine/core/Core.h"
#include "game/board/PlayerState.h"
#include "game/flow/GameState.h"

// Keeps the player state in step with the game and offers the keyboard shortcut O, which sends
// a running game into the continue offer (Revive). The newest instance of a scene wins.
class PlayerController : public Behaviour {
public:
    static PlayerController* Instance() { return instance.get(); }
    // Raised with the new value each time the player state changes.
    static Event<::PlayerState> PlayerStateChanged;

    ::PlayerState PlayerState() const { return playerState; }
    // Stores the value and announces it; the same value again does nothing.
    void SetPlayerState(::PlayerState value);

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static Ref<PlayerController> instance;
    static const bool staticsRegistered;

    void OnGameStateChanged(::GameState state);
    void PlayerPrepare() { SetPlayerState(::PlayerState::Prepare); }
    void PlayerLiving() { SetPlayerState(::PlayerState::Living); }
    void PlayerDie() { SetPlayerState(::PlayerState::Die); }

    ::PlayerState playerState = ::PlayerState::Die;
};
