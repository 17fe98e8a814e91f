/*
 * Assembles the play scene's feedback object: creates the world effects, sets their looks, and
 * hands them to one GameFeedback component together with the canvas parts made by the UI. The
 * particle effects and the after-image hang under a common holder, while the target flash and the
 * camera shake sit on the objects they belong to. The camera, the target with its picture and the
 * UI must therefore exist before Build is called.
 */
#include "content/KnifeGameFeedback.h"

#include "content/KnifeGameTemplates.h"
#include "content/SceneContext.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/FloatingLabels.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/fx/SpriteFlash.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TweenEvents.h"
#include "game/board/TargetController.h"
#include "game/fx/GameFeedback.h"

namespace {
// A short bright flash over the target picture, a child of the target so it turns and hops.
SpriteFlash* TargetFlash(TargetController& target) {
    GameObject* flash = GameObject::Create("Target flash", target.transform());
    // One step above the target's own order, so the flash is drawn over the picture and not hidden
    // behind it.
    flash->AddComponent<SpriteRenderer>()->sortingOrder = KnifeGameTemplates::targetOrder + 1;
    auto* flashing = flash->AddComponent<SpriteFlash>();
    // Reads the renderer already on the target, so the target must have its picture before this
    // runs.
    flashing->source = target.GetComponent<SpriteRenderer>();
    // Starts inactive, so nothing shows until the flash is switched on.
    flash->SetActive(false);
    return flashing;
}

// Shared base of the three particle effects: it sets only the parent, picture and drawing order,
// and each caller adds its own burst.
ParticleSystem* Effect(GameObject* holder, const std::string& name, const std::shared_ptr<Sprite>& sprite) {
    GameObject* effect = GameObject::Create(name, holder->transform());
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->sprite = sprite;
    particles->sortingOrder = KnifeGameTemplates::effectOrder;
    return particles;
}

// Bright sparks flying back down off whatever the knife struck: a metal clink.
ParticleSystem* Sparks(GameObject* holder, SceneContext& context) {
    ParticleSystem* sparks = Effect(holder, "Bounce sparks", context.Picture("particle_star"));
    // The spread is 150 degrees, not a full circle, so the direction matters: the half turn points
    // the burst down, away from what was struck.
    sparks->transform()->SetEulerAngles({0, 0, 180});
    sparks->burstCount = 18;
    sparks->startLifetime = 0.35f;
    sparks->startSpeedMin = 4.0f;
    sparks->startSpeedMax = 10.0f;
    sparks->spreadAngle = 150.0f;
    sparks->gravity = 14.0f;
    sparks->startColor = Color::FromBytes(255, 255, 230);
    sparks->endColor = Color::FromBytes(255, 150, 60, 0);
    // The zero alpha makes the sparks fade out as they shrink, instead of vanishing at full
    // strength when their lifetime ends.
    sparks->startSize = 0.32f;
    sparks->endSize = 0.06f;
    sparks->spinSpeedMax = 720.0f;
    return sparks;
}

// The colours are the broken target's own, chosen when it breaks.
ParticleSystem* Crumbs(GameObject* holder, SceneContext& context) {
    ParticleSystem* crumbs = Effect(holder, "Break crumbs", context.Picture("particle_chip"));
    crumbs->burstCount = 40;
    crumbs->startLifetime = 1.1f;
    crumbs->startSpeedMin = 3.0f;
    crumbs->startSpeedMax = 10.0f;
    crumbs->spreadAngle = 360.0f;
    crumbs->gravity = 12.0f;
    crumbs->startSize = 0.42f;
    crumbs->endSize = 0.2f;
    crumbs->spinSpeedMax = 540.0f;
    return crumbs;
}

// Drops leave in a full circle, so unlike the sparks this effect needs no turn of its own.
ParticleSystem* AppleJuice(GameObject* holder, SceneContext& context) {
    ParticleSystem* juice = Effect(holder, "Apple juice", context.Picture("particle_drop"));
    juice->burstCount = 14;
    juice->startLifetime = 0.5f;
    juice->startSpeedMin = 2.0f;
    juice->startSpeedMax = 6.0f;
    juice->spreadAngle = 360.0f;
    juice->gravity = 9.0f;
    juice->startColor = Color::FromBytes(240, 70, 60);
    juice->endColor = Color::FromBytes(255, 200, 120, 0);
    juice->startSize = 0.28f;
    juice->endSize = 0.08f;
    return juice;
}

// Hangs under the holder rather than the target, so it does not turn or hop along with it. It gets
// no sprite here and starts inactive.
SpriteRenderer* Afterimage(GameObject* holder) {
    GameObject* ghost = GameObject::Create("Boss afterimage", holder->transform());
    auto* renderer = ghost->AddComponent<SpriteRenderer>();
    renderer->sortingOrder = KnifeGameTemplates::targetOrder;
    ghost->SetActive(false);
    return renderer;
}
}  // namespace

void KnifeGameFeedback::Build(SceneContext& context, Camera& camera, TargetController& target,
                              const KnifeGameUi::Built& ui) {
    GameObject* holder = GameObject::Create("Feedback");
    auto* feedback = holder->AddComponent<GameFeedback>();
    // Goes on the camera's own object, not on the holder with the other effects.
    feedback->cameraShake = camera.gameObject()->AddComponent<CameraShake>();
    feedback->targetPicture = target.GetComponent<SpriteRenderer>();
    feedback->targetFlash = TargetFlash(target);
    feedback->sparks = Sparks(holder, context);
    feedback->crumbs = Crumbs(holder, context);
    feedback->appleJuice = AppleJuice(holder, context);
    feedback->bossAfterimage = Afterimage(holder);
    // From here on the parts come from the canvas; they are taken over from the UI's result, not
    // created.
    feedback->screenFlash = ui.screenFlash;
    feedback->coinLabels = ui.coinLabels;
    feedback->giftLabel = ui.giftLabel;
    feedback->coinPulse = ui.coinPulse;
    feedback->stageClearBanner = ui.stageClearBanner;
    feedback->bossDefeatedBanner = ui.bossDefeatedBanner;
    feedback->pictureColours = context.StatePictureColours();
}
