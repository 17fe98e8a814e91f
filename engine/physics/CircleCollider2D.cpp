#include "engine/physics/CircleCollider2D.h"

void CircleCollider2D::SetRadius(float value) {
    if (circleRadius == value) return;
    circleRadius = value;
    GeometryChanged();
}
