/*
 * While enabled, answers each ApplePaid event with up to three effects, skipping those whose
 * reference is unset.
 */
#include "game/fx/AppleFeedback.h"

#include "engine/fx/FloatingLabels.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/TweenEvents.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GameMoments.h"

void AppleFeedback::OnEnable() { GameMoments::ApplePaid.Subscribe(this, &AppleFeedback::OnApplePaid); }

void AppleFeedback::OnDisable() { GameMoments::ApplePaid.Unsubscribe(this, &AppleFeedback::OnApplePaid); }

void AppleFeedback::OnApplePaid(Vector2 at, Vector2 up) {
    if (juice) juice->PlayAt(at + up * centreLift);
    // Lifted along world y rather than the apple's up, so the label starts above the rim point at
    // whatever angle the apple sits.
    if (coinLabels) coinLabels->ShowAtWorld("+1", Vector3{at.x, at.y + labelLift, 0}, labelColor);
    if (coinPulse) coinPulse->Play(FeedbackTweens::show);
}
