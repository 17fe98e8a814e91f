#include "engine/ui/TweenStep.h"

Vector2 TweenStep::ValueAt(float elapsed) const {
    float t = duration > 0 ? (elapsed - delay) / duration : (elapsed >= delay ? 1.0f : 0.0f);
    float eased = Easing::Evaluate(ease, t);  // clamps t: before the delay it holds `from`
    return from + (to - from) * eased;
}
