/*
 * Forwards a rigidbody's settings, velocities and forces to the `PhysicsModule`, which holds the
 * simulated body while the component is enabled. Without a module, settings and velocities stay in
 * the component's fields, while forces are dropped.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"

namespace {
constexpr float kMinimumMass = 1e-4f;

PhysicsModule* Module() { return Engine::Current().GetModule<PhysicsModule>(); }
}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    type = value;
    if (auto* m = Module()) m->SettingsChanged(*this);
}

void Rigidbody2D::SetGravityScale(float value) {
    gravity = value;
    if (auto* m = Module()) m->SettingsChanged(*this);
}

void Rigidbody2D::SetMass(float value) {
    // Zero and negative masses are raised to the minimum, because the simulation needs a positive
    // mass.
    bodyMass = std::max(value, kMinimumMass);
    if (auto* m = Module()) m->SettingsChanged(*this);
}

Vector2 Rigidbody2D::velocity() const {
    auto* m = Module();
    return m ? m->Velocity(*this) : storedVelocity;
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    // Stored even when a body exists; without one, this is the velocity that the next body starts
    // with.
    storedVelocity = value;
    if (auto* m = Module()) m->SetVelocity(*this, value);
}

float Rigidbody2D::angularVelocity() const {
    auto* m = Module();
    return m ? m->AngularVelocity(*this) : storedAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    storedAngularVelocity = degreesPerSecond;
    if (auto* m = Module()) m->SetAngularVelocity(*this, degreesPerSecond);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (auto* m = Module()) m->ApplyForce(*this, force, nullptr, mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (auto* m = Module()) m->ApplyForce(*this, force, &worldPoint, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (auto* m = Module()) m->ApplyTorque(*this, torque, mode);
}

void Rigidbody2D::OnEnable() {
    if (auto* m = Module()) m->Register(*this);
}

void Rigidbody2D::OnDisable() {
    // Saves the current velocities into the stored fields, so enabling the component again resumes
    // the motion.
    if (auto* m = Module()) m->Unregister(*this);
}
