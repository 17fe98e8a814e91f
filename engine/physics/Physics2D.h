#pragma once
#include <limits>

#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

// Global 2D physics settings and queries, served by the running engine's PhysicsModule.
// The settings are plain statics (reset for every new engine), so they can be set before the
// module exists.
class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 value);

    // Whether a query that starts inside a collider reports that collider (at distance 0).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);

    // The nearest collider along the ray, triggers included, the "Ignore Raycast" layer never.
    // Nothing is hit without a PhysicsModule or with a zero direction.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity());
};
