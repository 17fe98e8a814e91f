#pragma once
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/flow/GameState.h"

// A knife placed on the target's rim when the stage begins: a blocking object ("Finish") that
// flies off outward when the stage is finished.
class StaticKnifeController : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<Rigidbody2D> rigid;
    Ref<BoxCollider2D> boxCollider;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
};
