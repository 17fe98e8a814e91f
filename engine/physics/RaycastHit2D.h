#pragma once
#include "engine/math/Vector2.h"

class Collider2D;
class Transform;

// The result of a ray cast; false when nothing was hit. Valid until the collider is destroyed,
// so read it in the frame of the cast.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    float distance = 0;
    Vector2 normal;

    explicit operator bool() const { return collider != nullptr; }
};
