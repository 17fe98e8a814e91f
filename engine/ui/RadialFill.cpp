#include "engine/ui/RadialFill.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {
// Where a ray from the centre at `degrees` clockwise from up leaves the square [-1, 1]^2.
Vector2 EdgePoint(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    Vector2 d{std::sin(r), std::cos(r)};
    float reach = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / reach;
}

UIVertex Vertex(Vector2 square, Rect destPx, Rect uv, Color color) {
    // square: x right, y up in [-1, 1]; frame pixels and uvs run top down.
    float u = (square.x + 1) / 2, v = (1 - square.y) / 2;
    return {{destPx.x + u * destPx.width, destPx.y + v * destPx.height},
            color,
            {uv.x + u * uv.width, uv.y + v * uv.height}};
}
}  // namespace

std::vector<UIVertex> RadialFill::Build(Rect destPx, Rect uv, float amount, Color color) {
    amount = Mathf::Clamp01(amount);
    std::vector<UIVertex> vertices;
    if (amount <= 0) return vertices;
    float sweep = amount * 360.0f;
    // The outline runs from the top centre through every corner the sweep passes.
    std::vector<Vector2> outline{EdgePoint(0)};
    for (float corner = 45; corner < sweep; corner += 90) outline.push_back(EdgePoint(corner));
    outline.push_back(EdgePoint(sweep));
    UIVertex centre = Vertex({0, 0}, destPx, uv, color);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        vertices.push_back(centre);
        vertices.push_back(Vertex(outline[i], destPx, uv, color));
        vertices.push_back(Vertex(outline[i + 1], destPx, uv, color));
    }
    return vertices;
}
