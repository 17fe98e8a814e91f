#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;

// Opens the shop's grid on the row of the next knife to buy (KnifeGoal), that row in the
// middle of the view as far as the grid can scroll; once, when the grid has its cells.
class ShopScrollToNextKnife : public Behaviour {
public:
    Ref<GridLayout> grid;

    void LateUpdate() override;

private:
    bool done = false;
};
