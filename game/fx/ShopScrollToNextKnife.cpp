/*
 * Waits in LateUpdate until the grid has children, then makes its single attempt: it finds the
 * goal's cell among them, turns its place into a row and scrolls there.
 */
#include "game/fx/ShopScrollToNextKnife.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/CharacterInfo.h"
#include "game/fx/KnifeGoal.h"

void ShopScrollToNextKnife::LateUpdate() {
    if (done || !grid || grid->transform()->childCount() == 0) return;
    // Set before the lookup, so a complete collection or a goal without a cell ends the attempt
    // too instead of searching again every frame.
    done = true;
    const KnifeGoal goal = KnifeGoal::Next();
    if (goal.complete()) return;
    int place = -1;
    for (int i = 0; i < grid->transform()->childCount(); ++i) {
        const auto* entry = grid->transform()->GetChild(i)->gameObject()->GetComponent<CharacterInfo>();
        if (entry && entry->characterSequenceNumber == goal.index) place = i;
    }
    if (place < 0) return;
    // Cells fill row by row: with 3 columns, place 7 is in row 2, counted from 0.
    const int row = place / grid->columns;
    const float rowTop = grid->padding.top + static_cast<float>(row) * (grid->cellSize.y + grid->spacing.y);
    const float view = grid->rectTransform()->CanvasRect().height;
    // Half of the height left over beside one cell goes above the row: a view of 900 and a cell of
    // 300 put the row's top 300 below the view's.
    grid->SetScrollPosition(rowTop - (view - grid->cellSize.y) / 2);
}
