/*
 * Runs the click handlers and picks the tint for the button's state.
 */
#include "engine/ui/Button.h"

void Button::Click() {
    auto handlers = onClick;
    for (auto& handler : handlers)
        if (handler) handler();
}

Color Button::CurrentTint() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}
