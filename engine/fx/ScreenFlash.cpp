/*
 * Keeps one flash as an elapsed time, from which StrengthNow derives the alpha that Show writes to
 * the Graphic.
 */
#include "engine/fx/ScreenFlash.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

void ScreenFlash::Awake() {
    if (auto* graphic = GetComponent<Graphic>()) graphic->SetEnabled(false);
}

void ScreenFlash::Flash(Color newColor, float newDuration) {
    // Compared with the strength now, not the peak: a 0.8 flash halfway through its fade is at
    // 0.2, so one of 0.3 replaces it.
    if (newDuration <= 0 || newColor.a <= 0 || (IsFlashing() && StrengthNow() >= newColor.a)) return;
    color = newColor;
    duration = newDuration;
    elapsed = 0;
    Show();
}

void ScreenFlash::Update() {
    if (!IsFlashing()) return;
    elapsed += Time::deltaTime();
    Show();
}

float ScreenFlash::StrengthNow() const {
    // A riseTime of 0 never enters this branch, so it cannot divide by zero.
    if (elapsed < riseTime) return color.a * elapsed / riseTime;
    const float left = 1 - (elapsed - riseTime) / duration;
    return color.a * left * left;
}

void ScreenFlash::Show() {
    auto* graphic = GetComponent<Graphic>();
    if (!graphic) return;
    graphic->SetEnabled(IsFlashing());
    Color shown = color;
    shown.a = IsFlashing() ? StrengthNow() : 0;
    graphic->color = shown;
}
