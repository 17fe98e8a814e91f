/*
 * Turns the remaining hold time into a depth from 1 (pressed) to 0 (at rest) and blends the
 * button's shade and its children's scales by it, starting from the values Start captured.
 */
#include "content/ButtonPressLook.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"

void ButtonPressLook::Start() {
    button = GetComponent<Button>();
    if (button) restColor = button->normalColor;
    for (int i = 0; i < transform()->childCount(); ++i) restScales.push_back(transform()->GetChild(i)->localScale());
}

void ButtonPressLook::LateUpdate() {
    if (!button) return;
    if (button->isPressed()) {
        held = holdTime;
    } else if (held > 0) {
        // With a holdTime of 0.1, 0.025 seconds left gives depth 0.5. The frame that takes held to
        // zero or below still shows depth 0, and later ones return early.
        held -= Time::deltaTime();
    } else {
        return;
    }
    // Sunk at once, rising back over the last half of the hold.
    Show(Mathf::Clamp01(held / (holdTime / 2)));
}

void ButtonPressLook::OnDisable() {
    held = 0;
    if (button) Show(0);
}

void ButtonPressLook::Show(float depth) {
    button->normalColor = Color::Lerp(restColor, button->pressedColor, depth);
    const float scale = 1 + (sunkScale - 1) * depth;
    // Children added or removed since Start make the two counts differ, so the loop stops at the
    // smaller.
    const int count = std::min(transform()->childCount(), static_cast<int>(restScales.size()));
    for (int i = 0; i < count; ++i) transform()->GetChild(i)->SetLocalScale(restScales[static_cast<size_t>(i)] * scale);
}
