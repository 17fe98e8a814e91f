#pragma once
#include "engine/math/Easing.h"
#include "engine/math/Vector2.h"

// One animated property of a named tween: scale (x, y), move (anchoredPosition) or fade
// (alpha in from.x -> to.x). Starts `delay` seconds after the tween is played.
struct TweenStep {
    enum class Property { Scale, Move, Fade };

    Property property = Property::Scale;
    Vector2 from, to;
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::Linear;

    static TweenStep Scale(Vector2 from, Vector2 to, float duration, Ease ease = Ease::OutBack, float delay = 0) {
        return {Property::Scale, from, to, duration, delay, ease};
    }
    static TweenStep Move(Vector2 from, Vector2 to, float duration, Ease ease = Ease::OutCubic, float delay = 0) {
        return {Property::Move, from, to, duration, delay, ease};
    }
    static TweenStep Fade(float from, float to, float duration, Ease ease = Ease::Linear, float delay = 0) {
        return {Property::Fade, {from, 0}, {to, 0}, duration, delay, ease};
    }

    float EndTime() const { return delay + duration; }
    // The eased value at `elapsed` seconds after the tween was played.
    Vector2 ValueAt(float elapsed) const;
};
