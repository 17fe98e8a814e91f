#pragma once
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameState.h"

// An apple. On the target's rim, a flying knife ("Finish") that touches it while the game is
// playing bursts it and it pays one coin. In the daily gift's coin flight it is launched from
// the bottom of the screen and bursts at the top of its flight (the gift pays those coins).
class CoinController : public Behaviour {
public:
    std::vector<Ref<Rigidbody2D>> coinPieces;  // inactive children, scattered on a burst
    Ref<Rigidbody2D> rigid;
    Ref<SpriteRenderer> spRender;
    Ref<BoxCollider2D> boxCollider;  // reports trigger contacts
    Ref<GameObject> target;          // the parent at start: the target, for rim apples

    // Launches the apple upward; it bursts when it stops rising.
    void PlayRewardCoinsEffect();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void OnGameStateChanged(GameState state);
    void PlayBurstSound();
    void Hide();
    void ScatterPiecesAndGo(float pieceImpulse, float pieceTorque);
    Routine RewardingCoinsEffect();
};
