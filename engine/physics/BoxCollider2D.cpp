/*
 * Stores the box size and rebuilds the physics shape only when it changes.
 */
#include "engine/physics/BoxCollider2D.h"

void BoxCollider2D::SetSize(Vector2 value) {
    if (boxSize == value) return;
    boxSize = value;
    GeometryChanged();
}
