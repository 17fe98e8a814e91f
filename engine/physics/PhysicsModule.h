#pragma once
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/RaycastHit2D.h"

class Collider2D;
class Rigidbody2D;

// The 2D world. Each fixed step: pose changes made by code (also through parents) go into the
// world, the world steps, dynamic bodies write their poses back, then trigger overlaps that
// began are delivered. The component calls below are made by the physics components only.
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    void FixedStep(float fixedDeltaTime) override;
    // Sees the Transforms as they are now, also between steps.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Rebuild(Collider2D& collider);
    Rigidbody2D* AttachedRigidbody(const Collider2D& collider) const;

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void SettingsChanged(Rigidbody2D& body);
    Vector2 Velocity(const Rigidbody2D& body) const;
    void SetVelocity(Rigidbody2D& body, Vector2 velocity);
    float AngularVelocity(const Rigidbody2D& body) const;
    void SetAngularVelocity(Rigidbody2D& body, float degreesPerSecond);
    // `worldPoint` null: at the centre of mass.
    void ApplyForce(Rigidbody2D& body, Vector2 force, const Vector2* worldPoint, ForceMode2D mode);
    void ApplyTorque(Rigidbody2D& body, float torque, ForceMode2D mode);

private:
    struct World;
    std::unique_ptr<World> world;
};
