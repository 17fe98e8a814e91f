#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

// Scales a panel fitted to the safe area by the shorter fit of its design size into it, so a
// safe area smaller than the design (cut-outs on a 9:16 phone) still holds every part of the
// panel, centred; the panel's rectangle grows to match, so after the scale it covers the safe
// area exactly and its edges stay on the safe area's edges. Never enlarges: a taller or wider
// safe area gives the panel more room instead. Set again only when the safe area's size
// changes, so a tween may scale the panel in between.
class PanelFit : public Behaviour {
public:
    Vector2 designSize{1080, 1920};

    void Start() override { LateUpdate(); }
    void LateUpdate() override;

private:
    Vector2 fittedInto;
};
