#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/fx/ImpactFeel.h"

class ParticleSystem;

// A throw bounced off: sparks where the knife struck, a red flash and a shake.
class BounceFeedback : public Behaviour {
public:
    ImpactFeel impact{0.1f, 0.14f, {1, 0.25f, 0.2f, 0.28f}, 0.3f, 70, 0.8f, {}, {}};
    Ref<ParticleSystem> sparks;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnKnifeBounced(Vector2 at);
};
