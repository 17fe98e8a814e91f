/*
 * Stores the circle's radius, rebuilding the shape when it changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

void CircleCollider2D::SetRadius(float value) {
    if (circleRadius == value) return;
    circleRadius = value;
    GeometryChanged();
}

float CircleCollider2D::WorldRadius() const {
    Vector3 scale = transform()->lossyScale();
    // fabs keeps a mirrored object's radius positive: scale (-2, 1) with radius 0.5 gives 1.
    return circleRadius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}
