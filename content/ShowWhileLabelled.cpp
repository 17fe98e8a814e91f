/*
 * Rechecks the label each frame; an unset reference skips the update.
 */
#include "content/ShowWhileLabelled.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ShowWhileLabelled::LateUpdate() {
    if (label && companion) companion->SetActive(!label->text.empty());
}
