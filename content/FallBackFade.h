#pragma once
#include "engine/core/Behaviour.h"

// A flying piece that turns back down high on the screen fades out there instead of falling
// back through the HUD, as if it had flown on out of sight. Only its picture changes; its body
// flies on as before.
class FallBackFade : public Behaviour {
public:
    // World height above which a piece that starts to fall fades.
    float fadeAbove = 0;
    float fadeTime = 0.15f;

    void OnEnable() override { fading = -1; }
    void LateUpdate() override;

private:
    float fading = -1;  // seconds into the fade; below 0 while none has begun
};
