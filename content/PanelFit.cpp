/*
 * Shrinks a panel whose anchored area is smaller than its design size, skipping the work while
 * that area is unchanged.
 */
#include "content/PanelFit.h"

#include <algorithm>

#include "engine/render/DesignFit.h"
#include "engine/ui/RectTransform.h"

void PanelFit::LateUpdate() {
    auto* panel = dynamic_cast<RectTransform*>(transform());
    auto* parent = panel ? dynamic_cast<RectTransform*>(panel->parent()) : nullptr;
    const Vector2 room = parent ? parent->rect().size() : (panel ? panel->CanvasSize() : Vector2{});
    if (!panel || room.x <= 0 || room.y <= 0) return;
    const Vector2 anchored{room.x * (panel->anchorMax.x - panel->anchorMin.x),
                           room.y * (panel->anchorMax.y - panel->anchorMin.y)};
    if (anchored == fittedInto) return;
    const float scale = std::min(1.0f, DesignFit::Scale(anchored, designSize));
    if (scale <= 0) return;
    fittedInto = anchored;
    // At scale 0.8 each side moves out by an eighth of the area, and 1.25 times the size scaled by
    // 0.8 covers it exactly; the centred pivot keeps the shrinking even.
    const Vector2 grow = anchored * (1 / scale - 1) * 0.5f;
    panel->pivot = {0.5f, 0.5f};
    panel->offsetMin = -grow;
    panel->offsetMax = grow;
    panel->SetLocalScale({scale, scale, 1});
}
