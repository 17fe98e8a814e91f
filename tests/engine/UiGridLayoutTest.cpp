/*
 * Checks where a grid places its cells and how far it scrolls, in canvas units with y running up.
 * Cells are added as children of the view, and a layout pass then gives them their rectangles.
 * Later tests scroll by drag and wheel, and tap cells that are partly outside the view.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"

namespace {
// A 600 x 500 view in the canvas centre holding 3 columns of 180 x 200 cells.
class UiGridLayoutTest : public ::testing::Test {
protected:
    // Three columns need 15 + 3 * 180 + 2 * 10 + 15 = 590 units, which fits the view's 600.
    void SetUp() override {
        canvas = world.MakeCanvas();
        view = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -250}, {300, 250});
        view->AddComponent<Image>()->color = Color::clear();
        grid = view->AddComponent<GridLayout>();
        grid->cellSize = {180, 200};
        grid->spacing = {10, 20};
        grid->columns = 3;
        grid->padding = {15, 15, 10, 30};
    }
    void AddCells(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* cell = GameObject::CreateWith<RectTransform>("Cell", view->transform());
            cell->AddComponent<Image>();
            cells.push_back(cell);
        }
    }
    // The rectangle's y is its lower edge, so a cell's top is y plus 200. Values are current only
    // after a layout pass.
    Rect CellRect(int i) { return UiTestWorld::Layout(cells[static_cast<size_t>(i)])->CanvasRect(); }

    UiTestWorld world;
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    GridLayout* grid = nullptr;
    std::vector<GameObject*> cells;
};

TEST_F(UiGridLayoutTest, PlacesCellsInRowsFromTheTopLeft) {
    AddCells(5);
    cells[1]->SetActive(false);  // inactive children leave no gap
    grid->Layout();
    // The canvas centre is (540, 960), which puts the view's top-left corner at (240, 1210).
    const float left = 540 - 300, top = 960 + 250;
    EXPECT_EQ((Rect{left + 15, top - 10 - 200, 180, 200}), CellRect(0));
    EXPECT_EQ((Rect{left + 15 + 190, top - 10 - 200, 180, 200}), CellRect(2));
    // With cell 1 skipped, cell 3 moves up into the third column, two steps of 180 + 10 from the
    // first.
    EXPECT_EQ((Rect{left + 15 + 380, top - 10 - 200, 180, 200}), CellRect(3));
    EXPECT_EQ((Rect{left + 15, top - 10 - 420, 180, 200}), CellRect(4));
    EXPECT_EQ(10 + 420 + 30, grid->contentHeight());
}

TEST_F(UiGridLayoutTest, ScrollingIsClampedToTheContent) {
    AddCells(2);
    grid->Layout();
    EXPECT_EQ(0, grid->maxScroll());  // fits: no scrolling
    grid->ScrollBy(100);
    EXPECT_EQ(0, grid->scrollPosition());

    AddCells(7);  // 3 rows: 10 + 640 + 30 = 680 in a 500 view
    grid->Layout();
    EXPECT_EQ(180, grid->maxScroll());
    grid->ScrollBy(500);
    EXPECT_EQ(180, grid->scrollPosition());
    grid->Layout();
    // Scrolling down lifts the content: the first cell goes from 1000 to 1180.
    EXPECT_EQ(960 + 250 - 10 - 200 + 180, CellRect(0).y);
    grid->ScrollBy(-1000);
    EXPECT_EQ(0, grid->scrollPosition());
}

TEST_F(UiGridLayoutTest, DragAndWheelScrollWithoutClicking) {
    AddCells(9);
    int clicks = 0;
    cells[0]->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
    // The middle of the first cell, (345, 1100) in canvas units, divided by the canvas size to
    // give a viewport position.
    Vector2 onFirstCell{(240 + 15 + 90) / 1080.0f, (1210 - 10 - 100) / 1920.0f};
    world.Press(onFirstCell);
    world.Move({onFirstCell.x, onFirstCell.y + 60 / 1920.0f});  // drag the content up by 60 units
    world.Release({onFirstCell.x, onFirstCell.y + 60 / 1920.0f});
    EXPECT_NEAR(60, grid->scrollPosition(), 0.01f);
    EXPECT_EQ(0, clicks);

    // One notch is more than the 60 units scrolled, so the position stops at 0.
    world.input->Wheel(1);  // wheel up: back towards the top
    world.engine.RunFrame();
    EXPECT_EQ(0, grid->scrollPosition());
}

TEST_F(UiGridLayoutTest, CellsScrolledOutOfTheViewCannotBePressed) {
    AddCells(9);
    int clicks = 0;
    cells[0]->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
    grid->SetScrollPosition(180);
    grid->Layout();
    // The first cell now reaches above the view's top edge; its part out there is clipped.
    Rect first = CellRect(0);
    ASSERT_GT(first.yMax(), 1210);
    // The cell spans 1180 to 1380 but the view ends at 1210: a tap at 1375 must miss, while one at
    // 1205 hits the strip still visible.
    world.Tap({(first.x + 10) / 1080.0f, (first.yMax() - 5) / 1920.0f});
    EXPECT_EQ(0, clicks);
    world.Tap({(first.x + 10) / 1080.0f, (1210 - 5) / 1920.0f});
    EXPECT_EQ(1, clicks);
}
}  // namespace
