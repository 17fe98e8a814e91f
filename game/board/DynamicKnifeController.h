#pragma once
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/TargetController.h"
#include "game/flow/GameState.h"

// A knife the player throws. The game manager brings it to the throw position and throws it;
// the knife casts its rays, flies to the hit point and at the end of the flight sticks in the
// target (and turns with it) or fails on a blocking object ("Finish"), drops off the screen
// and reports the game over. When the stage is finished every stuck knife flies off.
class DynamicKnifeController : public Behaviour {
public:
    // Impulses with which a stuck knife leaves the target; fixed, not scene settings.
    static constexpr float normalKnifeForceUp = 8.0f;
    static constexpr float lastKnifeForceUp = 25.0f;
    static constexpr float lastKnideTorque = 15.0f;  // "Knide": the published name, kept letter for letter
    static constexpr float normalKnifeTorque = 7.0f;
    // Reach of the throw rays, in world units.
    static constexpr float rayLength = 10.0f;

    Ref<TargetController> targetControl;
    Ref<Rigidbody2D> rigid;
    Ref<BoxCollider2D> boxCollider;
    // The creation spot below the screen, remembered at the first move; a failed knife parks here.
    Vector2 originalPos;
    float forceUp = 0;  // set when the knife sticks
    float torque = 0;
    bool respawnTag = false;
    bool oneTimeCall = false;      // contacts are ignored while set
    bool oneTimeGameOver = false;  // a blocking contact during this flight: it ends as a failure

    // Where the knife is in its round: held (in the pool, moving into place or waiting at the
    // throw position), flying, stuck in the target, or dropping after a failure.
    enum class Phase { Held, Flying, Stuck, Dropping };
    Phase phase() const { return currentPhase; }

    // Moves the knife to `pos` over `time`, advancing by the physics step once per frame. A knife
    // given back by a continue (stuck in the target, or falling after a failure) is taken back
    // into the hand first, upright.
    void MoveToPosition(Vector2 pos, float time);
    // Casts the rays and starts the flight at `speed` world units per second.
    void MoveUp(float speed);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    // What a throw's rays decided, held by reference across the flight's frames.
    struct KeptHit {
        Ref<Collider2D> collider;
        Vector2 point;
    };

    void OnGameStateChanged(GameState state);
    bool StrikesInFlight(const Collider2D& other) const;
    bool ShowsStrikeOfFlight(const Collider2D& other) const;
    Vector2 ColliderWorldSize() const;
    KeptHit CastThrowRays() const;
    Routine MovingToPos(Vector2 pos, float time);
    Routine MovingUp(float speed, KeptHit hit);
    Routine DisableObject();
    void TakeBackIntoHand();
    void SettleBody();
    void Fail();
    void Stick(Collider2D& targetBody);
    void FlyOffTarget();

    Phase currentPhase = Phase::Held;
};
