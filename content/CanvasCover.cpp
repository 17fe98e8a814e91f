#include "content/CanvasCover.h"

#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

void CanvasCover::LateUpdate() {
    auto* element = dynamic_cast<RectTransform*>(transform());
    auto* parent = element ? dynamic_cast<RectTransform*>(element->parent()) : nullptr;
    if (!parent) return;
    const Rect within = parent->CanvasRect();
    const Vector2 canvas = element->CanvasSize();
    element->anchorMin = {0, 0};
    element->anchorMax = {1, 1};
    element->offsetMin = {-within.x, -within.y};
    element->offsetMax = {canvas.x - (within.x + within.width), canvas.y - (within.y + within.height)};
}
