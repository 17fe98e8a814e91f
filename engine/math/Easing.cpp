/*
 * Evaluate clamps t and picks the curve. The power curves share Power through In, Out and InOut,
 * the sine curves are written in place, and the rest have helpers that rely on t already being in
 * 0..1.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace {
float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float In(float t, int n) { return Power(t, n); }
float Out(float t, int n) { return 1 - Power(1 - t, n); }
// Two half-size power curves that meet at 0.5: with n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOut(float t, int n) { return t < 0.5f ? 0.5f * Power(2 * t, n) : 1 - 0.5f * Power(2 - 2 * t, n); }
float OutBack(float t) {
    const float overshoot = 1.70158f;
    float u = t - 1;
    // u runs from -1 to 0, so the bracket starts at -1 and the curve at 0; once the bracket turns
    // positive, the result passes 1 before settling back.
    return 1 + u * u * ((overshoot + 1) * u + overshoot);
}
float OutElastic(float t) {
    // At t = 1 the formula below gives about 1.0005, so the ends are returned exactly.
    if (t <= 0 || t >= 1) return t;
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * Mathf::PI) / period) + 1;
}
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Each later arc is the same parabola moved to its own lowest point. This one dips to 0.75
        // and reaches 1 at both edges, so it joins its neighbours without a jump.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return In(t, 2);
        case Ease::OutQuad: return Out(t, 2);
        case Ease::InOutQuad: return InOut(t, 2);
        case Ease::InCubic: return In(t, 3);
        case Ease::OutCubic: return Out(t, 3);
        case Ease::InOutCubic: return InOut(t, 3);
        case Ease::InQuart: return In(t, 4);
        case Ease::OutQuart: return Out(t, 4);
        case Ease::InOutQuart: return InOut(t, 4);
        case Ease::InQuint: return In(t, 5);
        case Ease::OutQuint: return Out(t, 5);
        case Ease::InOutQuint: return InOut(t, 5);
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::OutSine: return std::sin(t * Mathf::PI / 2);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(t * Mathf::PI));
        case Ease::OutBack: return OutBack(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}
