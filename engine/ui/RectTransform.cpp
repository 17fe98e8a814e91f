/*
 * Turns anchors, offsets and pivot into rectangles and points, worked out afresh on each call, so
 * a change in a parent shows at once. CornersInParent is the base: it asks the parent for its
 * rectangle, and so on up to the root, which lays out against the canvas. LocalToCanvas climbs
 * that chain applying scale and turn, and CanvasToLocal undoes them from the root down.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/DesignFit.h"
#include "engine/ui/Canvas.h"

namespace {
Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Turn(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float Divide(float a, float b) { return b == 0 ? 0.0f : a / b; }
}  // namespace

void RectTransform::SetSizeDelta(Vector2 size) {
    // The growth is split by the pivot so that anchoredPosition() stays put: with pivot 0.25,
    // growing by 40 moves the low edge by -10 and the high edge by +30.
    Vector2 grow = size - sizeDelta();
    offsetMin -= Times(grow, pivot);
    offsetMax += Times(grow, Vector2::one() - pivot);
}

Vector2 RectTransform::anchoredPosition() const {
    // Offsets -50 and 50 with pivot 0.25 give -50 * 0.75 + 50 * 0.25 = -25, a quarter of the way
    // along the 100 units.
    return Times(offsetMin, Vector2::one() - pivot) + Times(offsetMax, pivot);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 move = position - anchoredPosition();
    offsetMin += move;
    offsetMax += move;
}

// Set the pivot first: the offsets are computed from it, and changing it later leaves the
// rectangle where it is, its pivot no longer at `position`.
void RectTransform::SetAnchorPoint(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = anchor;
    offsetMin = offsetMax = {0, 0};
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {left, bottom};
    // Negated because offsetMax counts outward from the parent's top right corner, while insets
    // count inward.
    offsetMax = {-right, -top};
}

const RectTransform* RectTransform::ParentRect() const { return dynamic_cast<const RectTransform*>(parent()); }

Rect RectTransform::ParentLocalRect() const {
    // This rectangle starts at minus pivot times size, as the parent's local origin is its pivot;
    // a root's area starts at the canvas's bottom left instead.
    if (const RectTransform* p = ParentRect()) return p->rect();
    Vector2 canvas = CanvasSize();
    return {0, 0, canvas.x, canvas.y};
}

void RectTransform::CornersInParent(Vector2& low, Vector2& high) const {
    Rect area = ParentLocalRect();
    if (IsCanvasRoot()) {  // a canvas always covers the whole canvas, whatever its own anchors say
        low = area.position();
        high = low + area.size();
        return;
    }
    low = area.position() + Times(area.size(), anchorMin) + offsetMin;
    high = area.position() + Times(area.size(), anchorMax) + offsetMax;
}

bool RectTransform::IsCanvasRoot() const {
    // A Canvas below another RectTransform is no root here, so its own anchors apply.
    return !ParentRect() && gameObject() && gameObject()->GetComponent<Canvas>();
}

Rect RectTransform::rect() const {
    Vector2 low, high;
    CornersInParent(low, high);
    Vector2 size = high - low;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::PivotInParent() const {
    Vector2 low, high;
    CornersInParent(low, high);
    return low + Times(high - low, pivot);
}

Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
    Vector3 s = localScale();
    // Scale comes before the turn, both about the pivot, which is the local origin. CanvasToLocal
    // must undo them in the reverse order.
    Vector2 inParent = PivotInParent() + Turn({local.x * s.x, local.y * s.y}, localEulerAngles().z);
    const RectTransform* p = ParentRect();
    return p ? p->LocalToCanvas(inParent) : inParent;
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
    const RectTransform* p = ParentRect();
    Vector2 inParent = p ? p->CanvasToLocal(canvasPoint) : canvasPoint;
    Vector2 unturned = Turn(inParent - PivotInParent(), -localEulerAngles().z);
    Vector3 s = localScale();
    return {Divide(unturned.x, s.x), Divide(unturned.y, s.y)};
}

Rect RectTransform::CanvasRect() const {
    Rect r = rect();
    // Any corner can become the lowest once turned, so all four are mapped: 100 x 40 turned by 90
    // degrees gives a box of 40 x 100.
    Vector2 corners[] = {LocalToCanvas({r.xMin(), r.yMin()}), LocalToCanvas({r.xMax(), r.yMin()}),
                         LocalToCanvas({r.xMin(), r.yMax()}), LocalToCanvas({r.xMax(), r.yMax()})};
    Vector2 low = corners[0], high = corners[0];
    for (Vector2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect RectTransform::WorldRectPx() const {
    Rect r = CanvasRect();
    float scale = CanvasScale();
    float canvasHeight = CanvasSize().y;
    // The top edge becomes y: on a canvas 1920 high at scale 0.5, a yMax of 1900 lands at pixel
    // 10.
    return {r.x * scale, (canvasHeight - r.yMax()) * scale, r.width * scale, r.height * scale};
}

float RectTransform::CanvasAngle() const {
    float angle = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (!dynamic_cast<const RectTransform*>(t)) break;
        angle += t->localEulerAngles().z;
    }
    return Mathf::Repeat360(angle);
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
    Rect r = rect();
    // Testing in local space follows a turned element's true shape, not its bounding box; points
    // on the edges count as inside.
    Vector2 local = CanvasToLocal(canvasPoint);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

namespace {
const Canvas* CanvasOf(const RectTransform& element) {
    // Only the topmost RectTransform is asked for a Canvas, so one nested lower has no say in size
    // or scale.
    const Transform* top = &element;
    while (dynamic_cast<const RectTransform*>(top->parent())) top = top->parent();
    return top->gameObject() ? top->gameObject()->GetComponent<Canvas>() : nullptr;
}
}  // namespace

Vector2 RectTransform::CanvasSize() const {
    const Canvas* canvas = CanvasOf(*this);
    return canvas ? canvas->size() : DesignFit::Extent(Canvas::FrameSize(), Canvas::DefaultSize());
}

float RectTransform::CanvasScale() const {
    const Canvas* canvas = CanvasOf(*this);
    return canvas ? canvas->scaleFactor() : DesignFit::Scale(Canvas::FrameSize(), Canvas::DefaultSize());
}
