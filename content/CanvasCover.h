#pragma once
#include "engine/core/Behaviour.h"

// Keeps its element exactly over the whole canvas, whatever its parent's fit (a panel inside
// the safe area): a picture drawn for the full frame then lines up with the world behind.
class CanvasCover : public Behaviour {
public:
    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};
