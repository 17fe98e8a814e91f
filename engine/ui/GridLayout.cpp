/*
 * Computes the height of the grid's rows, limits the scroll to what overflows the view, and places
 * the active children cell by cell. Layout clamps the scroll first, since the positions depend on
 * it.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

RectTransform* GridLayout::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

int GridLayout::ActiveChildCount() const {
    int count = 0;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (transform()->GetChild(i)->gameObject()->activeSelf()) ++count;
    return count;
}

float GridLayout::contentHeight() const {
    int perRow = std::max(columns, 1);
    // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows.
    int rows = (ActiveChildCount() + perRow - 1) / perRow;
    float cells = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    return padding.top + cells + padding.bottom;
}

float GridLayout::maxScroll() const {
    const RectTransform* view = rectTransform();
    float viewHeight = view ? view->rect().height : 0;
    return std::max(0.0f, contentHeight() - viewHeight);
}

void GridLayout::SetScrollPosition(float position) { scroll = Mathf::Clamp(position, 0.0f, maxScroll()); }

void GridLayout::Layout() {
    scroll = Mathf::Clamp(scroll, 0.0f, maxScroll());  // children may have come or gone
    int perRow = std::max(columns, 1);
    int slot = 0;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* cell = dynamic_cast<RectTransform*>(transform()->GetChild(i));
        // Skipped children use up no slot, so the cells close ranks.
        if (!cell || !cell->gameObject()->activeSelf()) continue;
        int row = slot / perRow, column = slot % perRow;
        ++slot;
        float left = padding.left + column * (cellSize.x + spacing.x);
        float top = padding.top + row * (cellSize.y + spacing.y);
        cell->anchorMin = cell->anchorMax = {0, 1};
        cell->offsetMin = cell->offsetMax = {0, 0};
        cell->SetSizeDelta(cellSize);
        // Measured from the top left with y up, to the cell's pivot: for 200 x 200 cells with a
        // centred pivot and no padding or spacing, row 1 sits at -300, plus the scroll.
        cell->SetAnchoredPosition(
            {left + cell->pivot.x * cellSize.x, -(top + (1 - cell->pivot.y) * cellSize.y) + scroll});
    }
}
