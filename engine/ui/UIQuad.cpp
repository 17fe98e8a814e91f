/*
 * Converts an element's place on its canvas into frame pixels and draws textures or plain colour
 * there. Of builds the unturned rectangle, the pivot and the angle; FitAspect may then shrink the
 * rectangle, and Draw or Fill applies the turn about the pivot.
 */
#include "engine/ui/UIQuad.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace {
// Multiplies scales up to the first parent that is not a RectTransform. Signs are dropped, so the
// size stays positive: 2 under -0.5 gives 1.
Vector2 ScaleThroughParents(const RectTransform& element) {
    Vector2 scale{1, 1};
    for (const Transform* t = &element; dynamic_cast<const RectTransform*>(t); t = t->parent()) {
        Vector3 s = t->localScale();
        scale = {scale.x * std::fabs(s.x), scale.y * std::fabs(s.y)};
    }
    return scale;
}
}  // namespace

UIQuad UIQuad::Of(const RectTransform& element) {
    float pixels = element.CanvasScale();
    Vector2 pivotCanvas = element.LocalToCanvas({0, 0});
    Vector2 scale = ScaleThroughParents(element);
    Rect r = element.rect();
    float w = r.width * scale.x * pixels, h = r.height * scale.y * pixels;
    UIQuad quad;
    // Canvas y runs up and frame y down: with a canvas height of 1000 and 2 pixels per unit, a
    // pivot at 300 lands at 1400.
    quad.pivotPx = {pivotCanvas.x * pixels, (element.CanvasSize().y - pivotCanvas.y) * pixels};
    quad.destPx = {quad.pivotPx.x - element.pivot.x * w, quad.pivotPx.y - (1 - element.pivot.y) * h, w, h};
    // Zero stays exactly 0 rather than 360, which lets Fill take its unturned path.
    quad.angleClockwise = element.CanvasAngle() == 0 ? 0 : 360 - element.CanvasAngle();
    return quad;
}

void UIQuad::FitAspect(float width, float height) {
    // Sizes of zero or less leave the rectangle unchanged and keep the divisions valid.
    if (width <= 0 || height <= 0 || destPx.width <= 0 || destPx.height <= 0) return;
    float fit = std::min(destPx.width / width, destPx.height / height);
    Vector2 centre = destPx.center();
    // Fitting 1:1 into 200 by 100 gives 100 by 100, moved in by 50 on the left. The pivot stays
    // put, so the turn is still about the element's own pivot.
    destPx = {centre.x - width * fit / 2, centre.y - height * fit / 2, width * fit, height * fit};
}

void UIQuad::Draw(const Texture& texture, Rect sourcePx, Color tint) const {
    Graphics::DrawTexture(texture, {.sourcePx = sourcePx,
                                    .destPx = destPx,
                                    .angleDegreesClockwise = angleClockwise,
                                    .pivotInDestPx = pivotPx - destPx.position(),
                                    .tint = tint});
}

void UIQuad::Fill(Color color) const {
    if (angleClockwise == 0) {
        Graphics::FillRect(destPx, color);
        return;
    }
    float r = angleClockwise * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    auto corner = [&](float x, float y) {
        Vector2 d = Vector2{x, y} - pivotPx;  // y down: a clockwise turn on screen
        return UIVertex{pivotPx + Vector2{d.x * c - d.y * s, d.x * s + d.y * c}, color, {0, 0}};
    };
    UIVertex a = corner(destPx.xMin(), destPx.yMin()), b = corner(destPx.xMax(), destPx.yMin());
    UIVertex d = corner(destPx.xMin(), destPx.yMax()), e = corner(destPx.xMax(), destPx.yMax());
    // Two triangles share the diagonal from top left to bottom right.
    Graphics::DrawTriangles(nullptr, {a, b, e, a, e, d});
}
