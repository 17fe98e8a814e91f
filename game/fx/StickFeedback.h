#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/fx/ImpactFeel.h"

class SpriteFlash;

// A knife stuck: a small shake and a short bright flash over the target picture. With reduced
// motion the target's flash stays (it is not full-screen), softer.
class StickFeedback : public Behaviour {
public:
    ImpactFeel impact{0.05f, 0.12f, {1, 1, 1, 0}, 0, 18, 0.35f, {}, {}};
    Ref<SpriteFlash> targetFlash;
    Color flash{1, 1, 1, 0.55f};
    float flashTime = 0.1f;
    float reducedFlashStrength = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnKnifeStuck(Vector2 at);
};
