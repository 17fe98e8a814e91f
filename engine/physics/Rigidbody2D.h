#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/RigidbodyType2D.h"

// A body in the 2D simulation. Colliders on its object and on children without a body of their
// own belong to it. Non-dynamic bodies follow their Transform; dynamic ones move it. While the
// component is off (or its object inactive) the body is out of the world and forces are ignored.
class Rigidbody2D : public Behaviour {
public:
    RigidbodyType2D bodyType() const { return type; }
    void SetBodyType(RigidbodyType2D value);
    float gravityScale() const { return gravity; }
    void SetGravityScale(float value);
    float mass() const { return bodyMass; }
    // Kept above a tiny minimum: a massless dynamic body would not move sensibly.
    void SetMass(float value);

    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    // Degrees per second, anticlockwise, like the z Euler angle.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsModule;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float gravity = 1.0f;
    float bodyMass = 1.0f;
    // The motion while the body is out of the world; the world's copy rules while it is in.
    Vector2 storedVelocity;
    float storedAngularVelocity = 0;
};
