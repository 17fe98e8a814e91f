#pragma once
#include "engine/core/Core.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/flow/GameState.h"

// An obstacle on the target's rim: a blocking object ("Finish") with an edge-shaped body that
// flies off outward when the stage is finished.
class ObstacleController : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<EdgeCollider2D> edgeCollider;
    Ref<Rigidbody2D> rigid;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
};
