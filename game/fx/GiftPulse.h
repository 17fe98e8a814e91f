#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Graphic;

// A glow that breathes around the gift button while the gift is due; steady when motion is
// reduced, gone while the gift's timer runs.
class GiftPulse : public Behaviour {
public:
    Ref<Graphic> glow;
    float period = 1.2f;  // seconds per breath
    float growth = 0.18f;

    void LateUpdate() override;

private:
    float phase = 0;
};
