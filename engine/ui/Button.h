#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// A control that runs its onClick handlers when the pointer goes up over it after going down
// on it without dragging (the UIModule decides, during input sampling). Graphics on the same
// object take its look: `pressedColor` while held, `disabledColor` while not interactable.
// The press itself belongs to the button: it is hit-tested against the topmost raycast target.
// A handler that holds its target by Ref (as AddListener does) follows clones: in a copy of
// the button's hierarchy it calls the copy of a target that was part of that hierarchy.
class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color normalColor = Color::white();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(160, 160, 160, 128);

    // Adds a handler calling `method` on `target` while the target lives.
    template <class T>
    void AddListener(T* target, void (T::*method)()) {
        onClick.push_back([target = Ref<T>(target), method] {
            if (T* live = target.get()) (live->*method)();
        });
    }
    // Runs every handler in order (a copy of the list: a handler may change it or destroy us).
    void Click();
    bool isPressed() const { return pressed; }
    Color CurrentTint() const;

private:
    friend class UIModule;
    bool pressed = false;
};
