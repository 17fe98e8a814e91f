#pragma once

// The easing curves animations choose from. Each maps progress t in 0..1 to eased progress;
// every curve gives 0 at t = 0 and 1 at t = 1. Back and elastic curves overshoot in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce,
};

struct Easing {
    // The curve `ease` at t; t is clamped to 0..1 first, so a finished step lands exactly on 1.
    static float Evaluate(Ease ease, float t);
};
