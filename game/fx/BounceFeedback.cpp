/*
 * Answers each reported bounce while enabled: the impact lands first, then the sparks play at the
 * point struck, if any are set.
 */
#include "game/fx/BounceFeedback.h"

#include "engine/fx/ParticleSystem.h"
#include "game/fx/GameMoments.h"

void BounceFeedback::OnEnable() { GameMoments::KnifeBounced.Subscribe(this, &BounceFeedback::OnKnifeBounced); }

void BounceFeedback::OnDisable() { GameMoments::KnifeBounced.Unsubscribe(this, &BounceFeedback::OnKnifeBounced); }

void BounceFeedback::OnKnifeBounced(Vector2 at) {
    impact.Land();
    if (sparks) sparks->PlayAt(at);
}
