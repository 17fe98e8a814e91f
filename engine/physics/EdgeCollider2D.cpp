/*
 * Takes over the given points and rebuilds the shape, even if they are unchanged.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <utility>

void EdgeCollider2D::SetPoints(std::vector<Vector2> value) {
    linePoints = std::move(value);
    GeometryChanged();
}
