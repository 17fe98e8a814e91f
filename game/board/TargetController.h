#pragma once
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameState.h"

// The circular target: turns in eased segments of random size while the game is playing, hops
// when a knife sticks, shows and hides itself with everything stuck in it, and breaks apart (or
// asks for the boss explosion) when the stage is finished. Knives and items stuck in it are its
// children, so they turn, hop and hide with it.
class TargetController : public Behaviour {
public:
    // Preference key of the boss saved point (read and written by the stage selection).
    static constexpr const char* BossState_PPK = "BOSS_SAVED_STATE";

    // Segment angle in whole degrees, from min (inclusive) to max (exclusive).
    int minRotatingAngle = 50;
    int maxRotatingAngle = 360;
    // Pieces (inactive children with their own body and picture) thrown apart in this order.
    std::vector<Ref<Rigidbody2D>> brokenPieces;
    // Row of the game manager's normal-stage table whose flags give the turning direction.
    int currentStateOfLevel = 0;
    Ref<SpriteRenderer> spRender;
    Ref<CircleCollider2D> circleCollider;

    void SetTargetSprite(std::shared_ptr<Sprite> sp);
    // Picture i goes to piece i; pictures beyond the last piece are ignored. "Broker" (broken) is
    // the published name, kept letter for letter.
    void SetTargetBrokerSprite(const std::vector<std::shared_ptr<Sprite>>& sp);
    // Switches the sprite renderers of the target and of its active descendants.
    void SetRenderers(bool active);
    // One hop of 0.3 units up and back, 0.05 s each way, starting next frame.
    void BounceTarget();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    Routine RotatingTarget();
    Routine Bouncing();
    Routine PlayBrokenEffect();
    float EndAngleZ(float currentZ, int angle) const;
};
