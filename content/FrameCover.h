#pragma once
#include "engine/core/Behaviour.h"

// Keeps the world picture of its own SpriteRenderer over the main camera's whole frame, whatever
// the frame's shape, with `margin` world units to spare on every side so that a screen shake
// never shows an edge. Cover: scaled alike both ways until it covers the frame, centred on the
// camera (the sky). Ground: as wide as the frame, its top edge `groundTop` world units above
// the design area's bottom and reaching down past the frame's bottom edge (the hills, which a
// taller screen shows more of, and a wider one shows stretched along the horizon).
class FrameCover : public Behaviour {
public:
    enum class Fit { Cover, Ground };
    Fit fit = Fit::Cover;
    float margin = 0.5f;
    float groundTop = 0;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};
