#include "content/CanvasCover.h"

#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

// In the parent's own space, so a parent scaled to fit the safe area is covered past as well.
void CanvasCover::LateUpdate() {
    auto* element = dynamic_cast<RectTransform*>(transform());
    auto* parent = element ? dynamic_cast<RectTransform*>(element->parent()) : nullptr;
    if (!parent) return;
    const Rect within = parent->rect();
    const Vector2 low = parent->CanvasToLocal({0, 0});
    const Vector2 high = parent->CanvasToLocal(element->CanvasSize());
    element->anchorMin = {0, 0};
    element->anchorMax = {1, 1};
    element->offsetMin = {low.x - within.xMin(), low.y - within.yMin()};
    element->offsetMax = {high.x - within.xMax(), high.y - within.yMax()};
}
