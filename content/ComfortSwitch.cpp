/*
 * Polls the isOn callback each frame and activates whichever face matches its answer.
 */
#include "content/ComfortSwitch.h"

#include "engine/core/GameObject.h"

void ComfortSwitch::Update() {
    if (!isOn) return;
    const bool on = isOn();
    if (onFace) onFace->SetActive(on);
    if (offFace) offFace->SetActive(!on);
}
