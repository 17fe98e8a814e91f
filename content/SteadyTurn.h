#pragma once
#include "engine/core/Behaviour.h"

// Turns its object steadily about the screen's depth axis, clockwise for a positive speed.
class SteadyTurn : public Behaviour {
public:
    float degreesPerSecond = 30;

    void Update() override;
};
