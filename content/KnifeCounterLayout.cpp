/*
 * Finds the fewest columns whose cells reach the minimum height; the search ends at the latest
 * when a single row is left.
 */
#include "content/KnifeCounterLayout.h"

#include <algorithm>

KnifeCounterLayout KnifeCounterLayout::Fit(int knives) {
    knives = std::max(1, knives);
    KnifeCounterLayout layout;
    for (layout.columns = 1;; ++layout.columns) {
        layout.rows = (knives + layout.columns - 1) / layout.columns;
        // Eleven knives in one column get 1168 / 11 - 8, about 98, which is under 100, so they
        // take two columns of six rows.
        const float fitted = (columnHeight - 2 * padding + gap) / static_cast<float>(layout.rows) - gap;
        layout.cell = {largestCell.x, std::min(largestCell.y, fitted)};
        if (layout.cell.y >= minCellHeight || layout.rows == 1) return layout;
    }
}

Vector2 KnifeCounterLayout::Size() const {
    return {columns * cell.x + (columns - 1) * gap + 2 * padding, rows * cell.y + (rows - 1) * gap + 2 * padding};
}
