#pragma once
#include "engine/core/Behaviour.h"

// The game's knives come and go at the bottom edge of the 9:16 design area, which on a taller
// screen lies above the frame's own edge: a failed knife is put away there and the next knife
// rises from there. So each knife is only as opaque as it is above that edge: it fades out
// crossing it on its way down and fades in crossing it on its way up. Only the knives' alpha
// changes, never where they are: late in the frame, once the game has moved the knives and
// anything else has tinted them.
class KnifeEdgeFade : public Behaviour {
public:
    void LateUpdate() override;
};
