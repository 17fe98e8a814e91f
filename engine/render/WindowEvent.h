#pragma once
#include <string>

#include "engine/math/Vector2.h"

// One happening of the window, already free of SDL: pointer positions are 0..1 of the frame
// (the whole window) from its bottom-left.
struct WindowEvent {
    enum class Type {
        Quit,
        PointerDown,
        PointerUp,
        PointerMove,
        TouchDown,
        TouchUp,
        TouchMove,
        Wheel,
        KeyDown,
        KeyUp,
        Resized,
        Hidden,  // minimised or hidden; also a browser page that is hidden or left
        Shown,
        FocusLost
    };
    Type type = Type::Quit;
    Vector2 viewport;
    bool fromTouch = false;  // a pointer event SDL made up from a touch (the touch comes too)
    long long finger = 0;    // touch events: which finger
    float wheel = 0;         // + = up
    std::string key;         // lower-case key name: "space", "escape", "f11", "return", "o"
    bool alt = false;        // an Alt key was held (Alt+Enter)
    bool repeat = false;     // key auto-repeat
};
