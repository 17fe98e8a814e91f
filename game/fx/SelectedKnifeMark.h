#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Marks the shop cell of the knife that is thrown (the catalogue's selected entry): the mark's
// object moves into that cell of `grid` (as its last child, over the picture, scrolling and
// clipped with it) whenever the selection changes.
class SelectedKnifeMark : public Behaviour {
public:
    Ref<Transform> grid;

    void LateUpdate() override;

private:
    Transform* SelectedCell() const;
};
