/*
 * Steps the caller's axis term and then rotates by it; the caller keeps the term between frames.
 */
#include "game/screens/TurningRays.h"

#include "engine/core/Core.h"

namespace {
constexpr float axisStep = 0.2f;
constexpr float degreesPerSecond = 60.0f;

void TurnAbout(Transform& rays, float axisZ) {
    rays.Rotate(Vector3{0, 0, axisZ}, degreesPerSecond * Time::deltaTime());
}
}  // namespace

void TurningRays::Turn(float& rotateflg, Transform& rays) {
    // Stepped before the turn, so a term starting at 0 gives an axis of -0.2 rather than one
    // without direction.
    rotateflg -= axisStep;
    TurnAbout(rays, rotateflg);
}

// One step of the axis turns both.
void TurningRays::Turn(float& rotateflg, Transform& rays, Transform& moreRays) {
    rotateflg -= axisStep;
    TurnAbout(rays, rotateflg);
    TurnAbout(moreRays, rotateflg);
}
