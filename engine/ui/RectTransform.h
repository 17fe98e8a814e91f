#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

// Where a UI element sits: its corners are pinned to fractions of the parent's rectangle
// (anchors, 0..1 from the parent's bottom left) and pushed from there by offsets in canvas
// units. Canvas space has its origin at the canvas's bottom left, y up. A root element (no
// RectTransform parent) lays out against the whole canvas. The Transform's local scale and z
// turn apply about the pivot and carry over to the children (tweens scale whole panels); its
// local position is not used for layout.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50, -50};  // bottom-left corner from the anchorMin point
    Vector2 offsetMax{50, 50};    // top-right corner from the anchorMax point
    Vector2 pivot{0.5f, 0.5f};    // 0..1 of the own rectangle

    // offsetMax - offsetMin: the size beyond the anchored area. Setting it keeps the pivot's place.
    Vector2 sizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vector2 size);
    // The pivot relative to the anchors' reference point. Setting it moves without resizing.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Pins both anchors to one point of the parent, with this size, its pivot at `position`.
    void SetAnchorPoint(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});
    // Anchors at the parent's corners with the given insets: the element fills the parent.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The own rectangle in the element's local space (origin at the pivot, before scale).
    Rect rect() const;
    // The rectangle in canvas units, scale applied; the bounding box when turned.
    Rect CanvasRect() const;
    // CanvasRect in frame pixels with the origin at the frame's top left (for drawing).
    Rect WorldRectPx() const;
    // Sum of the z turns of this element and its parents, degrees counter-clockwise.
    float CanvasAngle() const;
    // Maps between the element's local space and canvas space.
    Vector2 LocalToCanvas(Vector2 local) const;
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    // Whether a canvas point lies on the element (scale and turns respected).
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
    // Canvas size and canvas-to-frame scale of the canvas this element belongs to.
    Vector2 CanvasSize() const;
    float CanvasScale() const;

private:
    const RectTransform* ParentRect() const;
    Rect ParentLocalRect() const;
    bool IsCanvasRoot() const;
    // The element's corners in the parent's local space.
    void CornersInParent(Vector2& low, Vector2& high) const;
    // The pivot's place in the parent's local space.
    Vector2 PivotInParent() const;
};
