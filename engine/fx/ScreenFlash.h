#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// A full-screen flash: the UI Graphic on its own object takes the flash colour, rising to it
// over a few frames (a whole screen turning bright between two frames is harsh to look at) and
// fading to nothing over the flash's length, switched off between flashes (a translucent layer
// over the whole frame is not free to draw). A stronger flash replaces a fading one; a weaker
// one waits for nothing and is dropped.
class ScreenFlash : public Behaviour {
public:
    // Seconds the flash takes to reach its strength.
    float riseTime = 0.07f;

    // `color`'s alpha is the strength at the top; gone `duration` seconds after it.
    void Flash(Color color, float duration);
    bool IsFlashing() const { return duration > 0 && elapsed < riseTime + duration; }

    void Awake() override;
    void Update() override;

private:
    float StrengthNow() const;
    void Show();

    Color color;
    float duration = 0;
    float elapsed = 0;
};
