/*
 * Assembles the world-side feedback of the play scene: listener components on one holder object,
 * each handed the renderers, particle bursts or canvas widgets it draws with. Nothing is played
 * here; the helpers make the flash and the target-like pictures switched off, for the listeners to
 * show later. The camera shake, the canvas's screen flash and the target's sprite renderer are
 * shared between several listeners. Build takes pointers from the target and the canvas, so the
 * target must already have its SpriteRenderer and the canvas must already be built.
 */
#include "content/KnifeGameFeedback.h"

#include "content/KnifeGameTemplates.h"
#include "content/SceneContext.h"
#include "content/SceneData.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/FadingCopy.h"
#include "engine/fx/FloatingLabels.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/fx/SpriteFlash.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TweenEvents.h"
#include "game/board/TargetController.h"
#include "game/fx/AppleFeedback.h"
#include "game/fx/AttemptOverFeedback.h"
#include "game/fx/BounceFeedback.h"
#include "game/fx/BreakConfetti.h"
#include "game/fx/KnifeEdgeFade.h"
#include "game/fx/LastKnifeFeedback.h"
#include "game/fx/NextTargetSweep.h"
#include "game/fx/StageWonFeedback.h"
#include "game/fx/StickFeedback.h"

namespace {
// A short bright flash over the target picture, a child of the target so it turns and hops.
SpriteFlash* TargetFlash(TargetController& target) {
    GameObject* flash = GameObject::Create("Target flash", target.transform());
    // One order above the target picture, so that the flash is drawn over it and not behind it.
    flash->AddComponent<SpriteRenderer>()->sortingOrder = KnifeGameTemplates::targetOrder + 1;
    auto* flashing = flash->AddComponent<SpriteFlash>();
    // Refers to the renderer and not to its present sprite, so the flash can follow the target
    // when a later stage changes its picture.
    flashing->source = target.GetComponent<SpriteRenderer>();
    flash->SetActive(false);
    return flashing;
}

// A burst effect of the feedback, looking as the scene data's preset of it says.
ParticleSystem* Effect(GameObject* holder, const std::string& name, const ParticlePreset& preset,
                       SceneContext& context) {
    GameObject* effect = GameObject::Create(name, holder->transform());
    auto* particles = effect->AddComponent<ParticleSystem>();
    preset.Dress(*particles, context.Picture(preset.picture));
    particles->sortingOrder = KnifeGameTemplates::effectOrder;
    return particles;
}

// A picture drawn where the target is drawn, off until a moment shows it.
SpriteRenderer* TargetLikePicture(GameObject* holder, const std::string& name) {
    GameObject* ghost = GameObject::Create(name, holder->transform());
    auto* renderer = ghost->AddComponent<SpriteRenderer>();
    // No sprite is set here, so the picture stays blank, even when switched on, until its listener
    // gives it one.
    renderer->sortingOrder = KnifeGameTemplates::targetOrder;
    ghost->SetActive(false);
    return renderer;
}
}  // namespace

void KnifeGameFeedback::Build(SceneContext& context, Camera& camera, TargetController& target,
                              const KnifeGameUi::Built& ui) {
    GameObject* holder = GameObject::Create("Feedback");
    auto* shake = camera.gameObject()->AddComponent<CameraShake>();
    // Points an impact at the scene's one camera shake and screen flash; its other settings keep
    // the values they were constructed with.
    const auto impacts = [&](ImpactFeel& impact) {
        impact.camera = shake;
        impact.screen = ui.screenFlash;
    };
    auto* picture = target.GetComponent<SpriteRenderer>();
    const ParticlePresets& presets = context.data().particles;

    auto* stick = holder->AddComponent<StickFeedback>();
    impacts(stick->impact);
    stick->targetFlash = TargetFlash(target);

    auto* bounce = holder->AddComponent<BounceFeedback>();
    impacts(bounce->impact);
    bounce->sparks = Effect(holder, "Bounce sparks", presets.bounceSparks, context);
    // Turned over, so the sparks fly back down off whatever the knife struck.
    bounce->sparks->transform()->SetEulerAngles({0, 0, 180});

    auto* apple = holder->AddComponent<AppleFeedback>();
    apple->juice = Effect(holder, "Apple juice", presets.appleJuice, context);
    apple->coinLabels = ui.coinLabels;
    apple->coinPulse = ui.coinPulse;

    // Its two impacts are separate objects, so each is wired on its own; an impact left out would
    // have neither this shake nor this flash to drive.
    auto* won = holder->AddComponent<StageWonFeedback>();
    impacts(won->stageClear);
    impacts(won->bossDefeated);
    won->targetPicture = picture;
    won->crumbs = Effect(holder, "Break crumbs", presets.breakCrumbs, context);
    won->bossAfterimage = TargetLikePicture(holder, "Boss afterimage");

    auto* confetti = holder->AddComponent<BreakConfetti>();
    confetti->stars = Effect(holder, "Break stars", presets.breakStars, context);
    confetti->targetPicture = picture;

    auto* next = holder->AddComponent<NextTargetSweep>();
    next->targetPicture = picture;
    next->sweep = TargetLikePicture(holder, "Next target");
    won->pictureColours = context.StatePictureColours();

    holder->AddComponent<LastKnifeFeedback>();
    holder->AddComponent<KnifeEdgeFade>();

    auto* over = holder->AddComponent<AttemptOverFeedback>();
    over->targetPicture = picture;
    over->newBestLabel = ui.newBestLabel;
    over->coinLine = ui.attemptCoinLine;
    over->newBestLine = ui.attemptNewBestLine;
    // The copy hangs on the holder and not on the target, so it does not turn with the target or
    // vanish when the target is switched off.
    over->boardCopy = GameObject::Create("Board copy", holder->transform())->AddComponent<FadingCopy>();
    // A little past the game-over screen's arrival, so the two overlap.
    over->boardCopy->fadeTime = 0.6f;
}
