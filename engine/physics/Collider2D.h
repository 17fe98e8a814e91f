#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class Rigidbody2D;

// A shape in the 2D world, in the object's local units (scaled by its lossy scale). It belongs
// to the nearest Rigidbody2D on its object or a parent; without one it is static and follows
// its Transform. Switched off (or inactive) it is out of the world: never hit, never touching.
class Collider2D : public Behaviour {
public:
    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    Vector2 offset() const { return shapeOffset; }
    void SetOffset(Vector2 value);
    // Null while the collider is off or follows no body of its own.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when their geometry changes.
    void GeometryChanged();

private:
    bool trigger = false;
    Vector2 shapeOffset;
};
