#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

// An open line through the points, solid from both sides; it never contains a point, so rays
// starting on it are never reported at distance 0.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return linePoints; }
    // Points closer together than the simulation's tolerance are merged; fewer than two give no shape.
    void SetPoints(std::vector<Vector2> value);

private:
    std::vector<Vector2> linePoints{{-0.5f, 0}, {0.5f, 0}};
};
