#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Plays the named tween of the TweenEvents on its object each time the object is shown, for
// panels that something else simply switches on (their opening then matches the popups').
class TweenOnEnable : public Behaviour {
public:
    std::string eventName;

    void OnEnable() override;
};
