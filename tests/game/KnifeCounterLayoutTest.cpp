/*
 * Checks the grid that KnifeCounterLayout::Fit() chooses for a number of knives, by testing the
 * properties a good grid must have instead of a table of expected sizes.
 */
#include <gtest/gtest.h>

#include "content/KnifeCounterLayout.h"

// Every stage size up to 15 knives: one icon per knife, inside the column, never smaller than
// readable, and in as few columns as keep it readable.
TEST(KnifeCounterLayout, FitsEveryStageOfUpToFifteenKnivesReadably) {
    for (int knives = 1; knives <= 15; ++knives) {
        const KnifeCounterLayout layout = KnifeCounterLayout::Fit(knives);
        const std::string stage = std::to_string(knives) + " knives";
        EXPECT_GE(layout.columns * layout.rows, knives) << stage << ": a cell for every knife";
        // All rows but the last must be too few. Seven knives in two columns need four rows, since
        // three hold only six.
        EXPECT_LT((layout.rows - 1) * layout.columns, knives) << stage << ": no empty row";
        EXPECT_LE(layout.Size().y, KnifeCounterLayout::columnHeight + 0.01f) << stage << ": inside the column";
        EXPECT_GE(layout.cell.y, KnifeCounterLayout::minCellHeight) << stage << ": icons readable";
        EXPECT_LE(layout.cell.y, KnifeCounterLayout::largestCell.y) << stage;
        if (layout.columns > 1) {
            const KnifeCounterLayout narrower = [&] {
                KnifeCounterLayout one = layout;
                one.columns = layout.columns - 1;
                // Division rounded up: 15 knives in two columns give (15 + 1) / 2 = 8 rows.
                one.rows = (knives + one.columns - 1) / one.columns;
                return one;
            }();
            // The tallest cell that fits: n rows need n cells and n - 1 gaps within the padded
            // height, so adding one gap and dividing by n gives a cell plus its gap.
            const float fitted =
                (KnifeCounterLayout::columnHeight - 2 * KnifeCounterLayout::padding + KnifeCounterLayout::gap) /
                    narrower.rows -
                KnifeCounterLayout::gap;
            EXPECT_LT(fitted, KnifeCounterLayout::minCellHeight) << stage << ": fewer columns would not be readable";
        }
    }
}

// Zero knives must still give one row and one column.
TEST(KnifeCounterLayout, OneKnifeOrNoneTakesOneFullSizeCell) {
    for (int knives : {0, 1}) {
        const KnifeCounterLayout layout = KnifeCounterLayout::Fit(knives);
        EXPECT_EQ(layout.columns, 1);
        EXPECT_EQ(layout.rows, 1);
        EXPECT_EQ(layout.cell.y, KnifeCounterLayout::largestCell.y);
    }
}
