#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/RandomGenerator.h"
#include "engine/math/Vector2.h"

class Camera;

// Shakes the drawn view of the Camera on its own object: each frame of a shake moves the
// camera's renderOffset to a random point within the shake's amplitude, shrinking to nothing
// over its duration, and puts it back to zero at the end. Only the picture moves: the camera's
// transform (its rest position) and every conversion through it stay where they are. A new
// shake replaces a weaker one still running and never shortens a stronger one. Uses its own
// random generator, so shaking never changes the game's random sequence.
class CameraShake : public Behaviour {
public:
    // `amplitude` in world units (the largest offset, at the start), `duration` in seconds.
    void Shake(float amplitude, float duration);
    bool IsShaking() const { return remaining > 0; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Rest();

    RandomGenerator rng;
    Camera* camera = nullptr;
    float amplitude = 0;
    float duration = 0;
    float remaining = 0;
};
