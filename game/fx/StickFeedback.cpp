/*
 * Answers each KnifeStuck event with the impact and then, if a target flash is assigned, a flash
 * of the picture.
 */
#include "game/fx/StickFeedback.h"

#include "engine/fx/SpriteFlash.h"
#include "game/fx/ComfortSettings.h"
#include "game/fx/GameMoments.h"

void StickFeedback::OnEnable() { GameMoments::KnifeStuck.Subscribe(this, &StickFeedback::OnKnifeStuck); }

void StickFeedback::OnDisable() { GameMoments::KnifeStuck.Unsubscribe(this, &StickFeedback::OnKnifeStuck); }

void StickFeedback::OnKnifeStuck(Vector2) {
    impact.Land();
    if (!targetFlash) return;
    // A copy is softened, so the configured colour keeps its strength for later knives: alpha 0.55
    // becomes 0.275 at the default factor.
    Color shown = flash;
    if (ComfortSettings::ReducedMotion()) shown.a *= reducedFlashStrength;
    targetFlash->Flash(shown, flashTime);
}
