/*
 * Sets the lock again each frame while holding; never clears it.
 */
#include "content/TouchLockHold.h"

#include "game/flow/GameManagerKnife.h"

void TouchLockHold::LateUpdate() {
    if (!holding) return;
    if (GameManagerKnife* game = GameManagerKnife::Instance()) game->disableTouch = true;
}
