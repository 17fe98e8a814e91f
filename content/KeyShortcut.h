#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

// Binds a keyboard key to handlers, as a button binds a press: the desktop's stand-in for a
// phone's back key. Runs every handler, in order, in the frame the key goes down.
class KeyShortcut : public Behaviour {
public:
    std::string key = "escape";
    std::vector<std::function<void()>> onKeyDown;

    void Update() override;
};
