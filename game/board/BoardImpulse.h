#pragma once
#include "engine/math/Vector2.h"

class Rigidbody2D;

// The pushes with which things leave the target: stuck knives and items when a stage is
// finished, the target's and the apples' pieces when they burst. All impulses, not forces.
class BoardImpulse {
public:
    // Leaves its parent (keeping the world pose), becomes dynamic, is pushed by `impulse` at
    // `atPoint` and spun by `torque`.
    static void Release(Rigidbody2D& body, Vector2 impulse, Vector2 atPoint, float torque);
    // Shows an inactive piece, detaches it and pushes it at `centre` away from there (never
    // downward when `upwardOnly`); the piece is gone 2 s later. Its body type is the scene's.
    static void ScatterPiece(Rigidbody2D& piece, Vector2 centre, float impulse, float torque, bool upwardOnly);
};
