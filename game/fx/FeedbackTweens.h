#pragma once
#include <string>

class TweenEvents;

// The names of the tweens the feedback plays on its widgets: each shows with a pop, and some
// also have a gentle way (a fade, no pop) for reduced motion.
struct FeedbackTweens {
    static inline const std::string show = "Show";
    static inline const std::string showGently = "ShowGently";

    // Switches the widget on and plays its show, the gentle one when motion is reduced.
    static void Show(TweenEvents* widget);
};
