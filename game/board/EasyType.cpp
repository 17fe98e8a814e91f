/*
 * Computes polynomial easing curves, each of which maps 0 to 0 and 1 to 1 and differs only in how
 * progress is spread between them. MatchedLerpType turns a curve identifier into a call to the
 * matching formula.
 */
#include "game/board/EasyType.h"

float EasyType::Liner(float t) { return t; }

float EasyType::EaseInQuad(float t) { return t * t; }

// Expanded form of 1 - (1 - t)², steepest at the start: t = 0.5 gives 1.5 * 0.5 = 0.75.
float EasyType::EaseOutQuad(float t) { return (2.0f - t) * t; }

// The in-out curves take the second branch for 0.5 itself and for NaN.
float EasyType::EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }

float EasyType::EaseInCubic(float t) { return t * t * t; }

float EasyType::EaseOutCubic(float t) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
    // The second half equals 4(t - 1)³ + 1, so both halves meet at 0.5; t = 0.75 gives -0.0625 + 1
    // = 0.9375.
    return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

float EasyType::EaseInQuart(float t) { return t * t * t * t; }

float EasyType::EaseOutQuart(float t) {
    float u = t - 1.0f;
    // An even power loses the sign of u, so it is subtracted here, while the cubic and quintic
    // forms add theirs.
    return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) { return t * t * t * t * t; }

float EasyType::EaseOutQuint(float t) {
    float u = t - 1.0f;
    return 1.0f + u * u * u * u * u;
}

float EasyType::EaseInOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    float u = t - 1.0f;
    // The factor 16 makes the halves join: at t = 0.5, u⁵ is -1/32 and the result is 1 - 0.5 =
    // 0.5.
    return 1.0f + 16.0f * u * u * u * u * u;
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
    switch (lerpType) {
        case LerpType::EaseInQuad: return EaseInQuad(t);
        case LerpType::EaseOutQuad: return EaseOutQuad(t);
        case LerpType::EaseInOutQuad: return EaseInOutQuad(t);
        case LerpType::EaseInCubic: return EaseInCubic(t);
        case LerpType::EaseOutCubic: return EaseOutCubic(t);
        case LerpType::EaseInOutCubic: return EaseInOutCubic(t);
        case LerpType::EaseInQuart: return EaseInQuart(t);
        case LerpType::EaseOutQuart: return EaseOutQuart(t);
        case LerpType::EaseInOutQuart: return EaseInOutQuart(t);
        case LerpType::EaseInQuint: return EaseInQuint(t);
        case LerpType::EaseOutQuint: return EaseOutQuint(t);
        case LerpType::EaseInOutQuint: return EaseInOutQuint(t);
        case LerpType::Liner: break;
    }
    return t;  // Liner, and identifiers the enumeration does not know
}
