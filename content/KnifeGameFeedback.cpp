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
#include "engine/ui/Image.h"
#include "engine/ui/TweenEvents.h"
#include "game/board/TargetController.h"
#include "game/fx/GameFeedback.h"
#include "game/screens/UIManagerKnife.h"

namespace {
// A short bright flash over the target picture, a child of the target so it turns and hops.
SpriteFlash* TargetFlash(TargetController& target) {
    GameObject* flash = GameObject::Create("Target flash", target.transform());
    flash->AddComponent<SpriteRenderer>()->sortingOrder = KnifeGameTemplates::targetOrder + 1;
    auto* flashing = flash->AddComponent<SpriteFlash>();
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
    feedback->cameraShake = camera.gameObject()->AddComponent<CameraShake>();
    feedback->targetPicture = target.GetComponent<SpriteRenderer>();
    feedback->targetFlash = TargetFlash(target);
    const ParticlePresets& presets = context.data().particles;
    feedback->sparks = Effect(holder, "Bounce sparks", presets.bounceSparks, context);
    // Turned over, so the sparks fly back down off whatever the knife struck.
    feedback->sparks->transform()->SetEulerAngles({0, 0, 180});
    feedback->crumbs = Effect(holder, "Break crumbs", presets.breakCrumbs, context);
    feedback->appleJuice = Effect(holder, "Apple juice", presets.appleJuice, context);
    feedback->bossAfterimage = Afterimage(holder);
    feedback->screenFlash = ui.screenFlash;
    feedback->coinLabels = ui.coinLabels;
    feedback->giftLabel = ui.giftLabel;
    feedback->coinPulse = ui.coinPulse;
    feedback->stageClearBanner = ui.stageClearBanner;
    feedback->bossDefeatedBanner = ui.bossDefeatedBanner;
    feedback->bossNameLabel = ui.bossNameLabel;
    feedback->stageClearResult = ui.stageClearResult;
    feedback->bossDefeatedResult = ui.bossDefeatedResult;
    feedback->stageDots = ui.ActivePaggingImg;
    for (const BossStateConfig& boss : context.data().bossStates) feedback->bossStages.insert(boss.FinishedState);
    feedback->newBestLabel = ui.newBestLabel;
    feedback->homeLeaving = ui.homeLeaving;
    feedback->giftMoment = ui.giftMoment;
    feedback->giftWallet = ui.giftWallet;
    feedback->stageArriving = ui.stageArriving;
    feedback->homeKnifeCopy = ui.homeKnifeCopy;
    feedback->homeKnife = ui.manager->knifeImg;
    feedback->boardCopy = GameObject::Create("Board copy", holder->transform())->AddComponent<FadingCopy>();
    // A little past the game-over screen's arrival, so the two overlap.
    feedback->boardCopy->fadeTime = 0.6f;
    feedback->pictureColours = context.StatePictureColours();
}
