/*
 * Turns a key going down and up into one click, testing at both ends that a UI raycast at the
 * button's centre finds the button.
 */
#include "content/DefaultButton.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

void DefaultButton::Update() {
    // Each new key down decides afresh, so one made while the button is covered also cancels an
    // earlier arming.
    if (AnyKey(&Input::GetKeyDown)) armed = Reachable();
    if (!armed || !AnyKey(&Input::GetKeyUp)) return;
    armed = false;
    if (Reachable()) GetComponent<Button>()->Click();
}

// What a tap on the button's centre would press: the button itself, or something over it.
bool DefaultButton::Reachable() const {
    const auto* rect = GetComponent<RectTransform>();
    UIModule* ui = Engine::Current().GetModule<UIModule>();
    if (!ui || !rect || !gameObject()->activeInHierarchy()) return false;
    const Vector2 centre = rect->CanvasRect().center();
    const Vector2 canvas = rect->CanvasSize();
    // The raycast point is a fraction of the canvas: a centre at 270 on a canvas 540 wide gives
    // 0.5.
    return ui->Raycast({centre.x / canvas.x, centre.y / canvas.y}).button == GetComponent<Button>();
}

bool DefaultButton::AnyKey(bool (*state)(const std::string&)) const {
    return std::any_of(keys.begin(), keys.end(), state);
}
