#pragma once
#include <string>

#include "engine/math/Vector2.h"

// This frame's input, read from the InputModule of the running engine. Without an engine or
// an input module nothing is pressed and the pointer rests at the origin.
class Input {
public:
    // Button 0 is the primary button: the left mouse button, the first finger on a touch screen,
    // or a key standing in for them (InputModule::SetPointerKeys). Other buttons are never pressed.
    // Went down in this frame: true for exactly one frame per press, however many presses
    // arrived since the previous frame.
    static bool GetMouseButtonDown(int button);
    // Held during this frame (also in the frame of a press released before the frame ended).
    static bool GetMouseButton(int button);
    // Went up in this frame; a press released in the frame it began reports this one frame later.
    static bool GetMouseButtonUp(int button);
    // The pointer alone, without the keys standing in for it: what has a position to hit-test.
    static bool GetPointerDown();
    static bool GetPointer();
    // Play-area pixels, origin bottom-left.
    static Vector2 mousePosition();
    // 0..1 of the frame (the whole screen), origin bottom-left.
    static Vector2 mousePositionViewport();
    // Wheel movement collected since the previous frame (+ = up).
    static float mouseScrollDelta();
    // Lower-case key names: "o", "escape", "space", "return", "f11", "left shift", "up", "1".
    static bool GetKeyDown(const std::string& key);
    static bool GetKey(const std::string& key);
    static bool GetKeyUp(const std::string& key);
};
