/*
 * Answers input queries by fetching the InputModule of the current engine afresh on each call, so
 * nothing is kept here between calls. The mouse-button queries filter on the button number and
 * read the module's primary state, which also counts the pointer keys. The others read the
 * pointer, the wheel or a named key directly.
 */
#include "engine/platform/Input.h"

#include "engine/core/Engine.h"
#include "engine/platform/InputModule.h"

namespace {
// Current() is reached only after Exists() has said yes; the result can be null, so callers test
// it.
const InputModule* RunningInput() { return Engine::Exists() ? Engine::Current().GetModule<InputModule>() : nullptr; }
// Null for any button but 0, which callers turn into false: GetMouseButton(1) is false even while
// button 0 is held.
const InputModule* PrimaryPointer(int button) { return button == 0 ? RunningInput() : nullptr; }
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const InputModule* input = PrimaryPointer(button);
    return input && input->PrimaryWentDown();
}

bool Input::GetMouseButton(int button) {
    const InputModule* input = PrimaryPointer(button);
    return input && input->PrimaryHeld();
}

bool Input::GetMouseButtonUp(int button) {
    const InputModule* input = PrimaryPointer(button);
    return input && input->PrimaryWentUp();
}

bool Input::GetPointerDown() {
    const InputModule* input = RunningInput();
    return input && input->PointerWentDown();
}

bool Input::GetPointer() {
    const InputModule* input = RunningInput();
    return input && input->PointerHeld();
}

Vector2 Input::mousePosition() {
    const InputModule* input = RunningInput();
    return input ? input->PointerPixels() : Vector2{};
}

Vector2 Input::mousePositionViewport() {
    const InputModule* input = RunningInput();
    return input ? input->PointerViewport() : Vector2{};
}

float Input::mouseScrollDelta() {
    const InputModule* input = RunningInput();
    return input ? input->ScrollDelta() : 0.0f;
}

bool Input::GetKeyDown(const std::string& key) {
    const InputModule* input = RunningInput();
    return input && input->KeyWentDown(key);
}

bool Input::GetKey(const std::string& key) {
    const InputModule* input = RunningInput();
    return input && input->KeyHeld(key);
}

bool Input::GetKeyUp(const std::string& key) {
    const InputModule* input = RunningInput();
    return input && input->KeyWentUp(key);
}
