#pragma once
#include "engine/physics/Collider2D.h"

// Under a non-uniform scale the circle takes the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return circleRadius; }
    void SetRadius(float value);
    // The radius in world units, as the physics world sees it.
    float WorldRadius() const;

private:
    float circleRadius = 0.5f;
};
