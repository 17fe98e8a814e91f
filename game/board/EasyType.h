#pragma once
#include "game/board/LerpType.h"

// Stateless easing curves that shape one turning segment of the target. Inputs are not clamped:
// t outside 0..1 follows the same formula, and callers clamp the result where they need to.
// "EasyType", not EaseType, is the published name, kept letter for letter.
class EasyType {
public:
    static float Liner(float t);
    static float EaseInQuad(float t);
    static float EaseOutQuad(float t);
    static float EaseInOutQuad(float t);
    static float EaseInCubic(float t);
    static float EaseOutCubic(float t);
    static float EaseInOutCubic(float t);
    static float EaseInQuart(float t);
    static float EaseOutQuart(float t);
    static float EaseInOutQuart(float t);
    static float EaseInQuint(float t);
    static float EaseOutQuint(float t);
    static float EaseInOutQuint(float t);

    // The curve of `lerpType` at t; Liner and any value outside the enumeration return t.
    static float MatchedLerpType(LerpType lerpType, float t);
};
