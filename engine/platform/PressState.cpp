#include "engine/platform/PressState.h"

bool PressState::BeginFrame() {
    downThisFrame = false;
    upThisFrame = false;
    if (!releasePending) return false;
    releasePending = false;
    isHeld = false;
    upThisFrame = true;
    return true;
}

bool PressState::Down() {
    if (isHeld && !releasePending) return false;
    // Pressed again after a release that was held back: the frame sees one continuing press.
    releasePending = false;
    isHeld = true;
    downThisFrame = true;
    return true;
}

bool PressState::Up() {
    if (!isHeld || releasePending) return false;
    if (downThisFrame) {
        releasePending = true;
        return false;
    }
    isHeld = false;
    upThisFrame = true;
    return true;
}
