#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"

class Button;

// Makes the Button on its object the screen's default: a key in `keys` presses it as a click
// would, when the key goes up after going down while the button could be clicked (shown,
// interactable and on top where it is drawn, so nothing covering it is pressed through). Like
// a click, it fires in a later frame than the press, so the press is seen by nothing else.
class DefaultButton : public Behaviour {
public:
    std::vector<std::string> keys{"return", "enter", "space", "pad a"};

    void Update() override;

private:
    bool Reachable() const;
    bool AnyKey(bool (*state)(const std::string&)) const;

    bool armed = false;  // a key went down while the button was reachable
};
