#include "content/KeyShortcut.h"

#include "engine/platform/Input.h"

void KeyShortcut::Update() {
    if (!Input::GetKeyDown(key)) return;
    auto handlers = onKeyDown;  // a handler may change the list
    for (auto& handler : handlers) handler();
}
