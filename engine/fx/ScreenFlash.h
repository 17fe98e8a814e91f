#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// A full-screen flash: the UI Graphic on its own object takes the flash colour and fades to
// nothing over the flash's length, switched off between flashes (a translucent layer over the
// whole frame is not free to draw). A stronger flash replaces a fading one; a weaker one waits
// for nothing and is dropped.
class ScreenFlash : public Behaviour {
public:
    // `color`'s alpha is the strength at the start; gone after `duration` seconds.
    void Flash(Color color, float duration);
    bool IsFlashing() const { return elapsed < duration; }

    void Awake() override;
    void Update() override;

private:
    float StrengthNow() const;
    void Show();

    Color color;
    float duration = 0;
    float elapsed = 0;
};
