#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class SpriteRenderer;
class Transform;

// The stage's last knife shows it: while it waits in hand and flies, it glows (its tint swings
// from its own towards `glow`) and its icon in the knife counter swells in time with it. Steady, without
// the swing, when motion is reduced. Only the pictures' tint and the icon's scale change, and
// both are put back as the knife lands.
class LastKnifeFeedback : public Behaviour {
public:
    Color glow{1, 0.78f, 0.45f, 1};
    float iconSwell = 1.3f;
    float beatsPerSecond = 2;

    void Update() override;
    void OnDisable() override;

private:
    void Mark(float strength);
    void Unmark();

    Ref<SpriteRenderer> knife;
    Color knifeTint;  // the knife's own, put back as it lands
    Ref<Transform> icon;
    float age = 0;
};
