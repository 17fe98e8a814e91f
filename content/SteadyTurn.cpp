/*
 * Scales the speed by the frame's time, so the turn doesn't depend on the frame rate.
 */
#include "content/SteadyTurn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SteadyTurn::Update() { transform()->Rotate({0, 0, -degreesPerSecond * Time::deltaTime()}); }
