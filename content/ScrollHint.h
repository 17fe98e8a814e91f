#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;

// Shows `hint` (an arrow under a grid) while `grid` has rows below its view.
class ScrollHint : public Behaviour {
public:
    Ref<GridLayout> grid;
    Ref<GameObject> hint;

    void LateUpdate() override;
};
