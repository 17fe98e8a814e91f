/*
 * Tells the engine's PhysicsModule when a collider is enabled, disabled or changed, and asks it
 * for the attached body. Without a module these calls do nothing or return null. The trigger and
 * offset setters skip equal values to avoid needless rebuilds.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"

namespace {
PhysicsModule* Module() { return Engine::Current().GetModule<PhysicsModule>(); }
}  // namespace

void Collider2D::SetIsTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    GeometryChanged();
}

void Collider2D::SetOffset(Vector2 value) {
    if (shapeOffset == value) return;
    shapeOffset = value;
    GeometryChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    auto* m = Module();
    return m ? m->AttachedRigidbody(*this) : nullptr;
}

void Collider2D::OnEnable() {
    if (auto* m = Module()) m->Register(*this);
}

void Collider2D::OnDisable() {
    if (auto* m = Module()) m->Unregister(*this);
}

void Collider2D::GeometryChanged() {
    if (auto* m = Module()) m->Rebuild(*this);
}
