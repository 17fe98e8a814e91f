#pragma once
#include "engine/core/Core.h"

// Holds the game manager's touch lock while a dialog over the play is open. The lock is one
// flag that a knife's arrival lifts (its EnableTouch wait), so a dialog opened while a knife
// flies or comes in would otherwise let a tap, or a key standing in for one, throw behind it.
// Sits on the dialog: it holds only while the dialog is shown and `holding` is on.
class TouchLockHold : public Behaviour {
public:
    bool holding = false;

    // After the frame's routines, so a lift in this frame is undone before the next frame's taps.
    void LateUpdate() override;
};
