/*
 * Builds the play scene from the scene data: first the services, then the world and its canvas,
 * then the feedback sounds. Settings flow one way, from the SceneContext into public fields of
 * freshly added components, which do their work once the scene runs. Services from an earlier load
 * may still be alive, so they are given newly arrived clips before this load's copies are created.
 * Within the world the order follows the pointers: the target comes before the game manager that
 * holds it, and the canvas before the feedback and the picture preloading that read from it.
 */
#include "content/KnifeGameScene.h"

#include "content/FallBackFade.h"
#include "content/KnifeGameFeedback.h"
#include "content/KnifeGameSounds.h"
#include "content/KnifeGameTemplates.h"
#include "content/KnifeGameUi.h"
#include "content/PicturesAhead.h"
#include "content/RgbaColor.h"
#include "content/SceneContext.h"
#include "content/WorldBackdrop.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioSourcesScript.h"
#include "game/audio/SoundManager.h"
#include "game/board/PlayerController.h"
#include "game/board/TargetController.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/BandSky.h"
#include "game/screens/UIManagerKnife.h"

using namespace knifeByFernhollow;

namespace {
// The settings panel plays the music at the level the sound service gives the background entry.
constexpr float kSettingsMusicVolume = 0.3f;

// Pairs the service's entries with SoundEntryClips::Entries() purely by position: the first table
// row fills background, the second button, and so on to tick. The two lists must keep the same
// order, and the table may have no more rows than this array's eleven, because the loop runs over
// the table and does not check the index.
void FillSoundEntries(SoundManager& sounds, SceneContext& context) {
    const SoundEntryClips& clips = context.data().sounds;
    Sound* entries[] = {&sounds.background, &sounds.button,      &sounds.throwKnife,  &sounds.hitTarget,
                        &sounds.hitCoin,    &sounds.finishState, &sounds.bossExplode, &sounds.gameOver,
                        &sounds.unlock,     &sounds.rewarded,    &sounds.tick};
    size_t i = 0;
    // Each row holds a pointer to member, so clips.*entry.clip reads that row's clip name from the
    // scene data before the context turns it into a clip.
    for (const auto& entry : SoundEntryClips::Entries()) entries[i++]->clip = context.Clip(clips.*entry.clip);
}

GameObject* Service(const char* name) { return GameObject::Create(name); }

// The services of the first load outlive every later one (a later copy removes itself), so the
// clips that streamed in since (the music) reach them here.
void GiveLiveServicesArrivedClips(SceneContext& context) {
    // With no live service, as on a first load, there is nothing to update; BuildServices fills
    // the new one itself.
    if (SoundManager* sounds = SoundManager::Instance()) FillSoundEntries(*sounds, context);
    // Unlike the sound entries, which are all assigned again, the settings music is set only while
    // it has no clip, so music that already has one is left alone.
    if (AudioSourcesScript* settings = AudioSourcesScript::audioSourcesInstance.get())
        if (AudioSource* music = settings->MusicSource(); music && !music->clip)
            music->clip = context.Clip(context.data().sceneClips.settingsMusic);
}

// The target's pieces lie over the whole target picture; each piece object sits at the centre of
// its own piece so that the break pushes it outward from the middle.
// Above the board's top edge a falling piece would cross the HUD (the camera sees up to 8).
constexpr float pieceFallBackHeight = 5.5f;

BandSky::Look SkyLook(const SkyTints::Sky& tints) { return {RgbaColor(tints.sky), RgbaColor(tints.hills)}; }

// Attaches the sky switcher to the sky's own object and gives it the tints in data order, with the
// boss look kept apart from the bands. The boss stages are taken from the FinishedState of the
// boss rows, so adding a boss row to the data also marks its stage here.
void BandSkies(const WorldBackdrop::Built& backdrop, const SceneData& data) {
    const SkyTints& tints = data.skies;
    auto* skies = backdrop.sky->gameObject()->AddComponent<BandSky>();
    skies->sky = backdrop.sky;
    skies->hills = backdrop.hills;
    for (const SkyTints::Sky& band : tints.bands) skies->bands.push_back(SkyLook(band));
    skies->boss = SkyLook(tints.boss);
    for (const BossStateConfig& row : data.bossStates) skies->bossStages.insert(row.FinishedState);
}

// Creates the pieces as inactive children of the target and registers their bodies with it. The
// art names come from the first normal stage, so the data must hold at least one normal state.
void AddBrokenPieces(TargetController& target, SceneContext& context) {
    const SceneData& data = context.data();
    const std::vector<std::string>& names = data.normalStates.front().BrokenPiece_normal;
    for (int i = 0; i < data.tuning.brokenPieceCount; ++i) {
        GameObject* piece = GameObject::Create("Piece " + std::to_string(i), target.transform());
        auto* renderer = piece->AddComponent<SpriteRenderer>();
        renderer->sortingOrder = KnifeGameTemplates::pieceOrder;
        // Fallback place for a piece without art: evenly spaced on a circle of radius 0.5. With 4
        // pieces, piece 1 has the angle 6.283 / 4 = 1.571, so it sits at about (0, 0.5). A count
        // of zero never reaches the division, since the loop does not run.
        Vector2 offset = Vector2{std::cos(i * 6.2831853f / data.tuning.brokenPieceCount),
                                 std::sin(i * 6.2831853f / data.tuning.brokenPieceCount)} *
                         0.5f;
        // There may be fewer names than pieces; the surplus pieces keep the circle offset and get
        // no sprite here.
        if (static_cast<size_t>(i) < names.size()) {
            renderer->sprite = context.PiecePicture(names[i]);
            offset = context.PieceOffset(names[i]);
        }
        piece->transform()->SetLocalPosition({offset.x, offset.y, 0});
        auto* body = piece->AddComponent<Rigidbody2D>();
        body->SetGravityScale(1.5f);
        piece->AddComponent<FallBackFade>()->fadeAbove = pieceFallBackHeight;
        target.brokenPieces.emplace_back(body);
        piece->SetActive(false);
    }
}
// Hands the preloader the game manager and the textures of the boss-fight screen. Images without a
// sprite are skipped because the texture is read through the sprite; a texture used by two images
// is listed twice.
void PrepareStagePicturesAhead(GameManagerKnife& manager, const UIManagerKnife& screens) {
    auto* ahead = manager.gameObject()->AddComponent<PicturesAhead>();
    ahead->game = &manager;
    for (const Image* image : screens.bossFightUI->GetComponentsInChildren<Image>(true))
        if (image->sprite) ahead->bossOpening.push_back(image->sprite->texture);
}
}  // namespace

// The query setting is static to Physics2D, so it applies to ray queries in general and not just
// to the knife's.
void KnifeGameScene::Build(Scene&, SceneContext& context) {
    // The knife's rays start inside its own collider and must not report it.
    Physics2D::SetQueriesStartInColliders(false);
    BuildServices(context);
    BuildWorld(context);
    KnifeGameSounds::Build(context);
}

// Created first, so their start-up (the progress store's reset among it) runs before the game
// manager's.
void KnifeGameScene::BuildServices(SceneContext& context) {
    // Must come before the new services are created, while the instances it looks up can only be
    // those of an earlier load.
    GiveLiveServicesArrivedClips(context);
    Service("StateManager")->AddComponent<StateManager>();
    const EconomyTuning& economy = context.data().economy;
    // The wallet reads the store at its start, after these are set.
    Service("CoinManager")->AddComponent<CoinManager>()->initialCoins = economy.initialCoins;

    // The audio source and the variation go on before SoundManager, so both are already on the
    // object when the service is added.
    GameObject* soundObject = Service("SoundManager");
    soundObject->AddComponent<AudioSource>();
    KnifeGameSounds::AddVariation(*soundObject, context);
    FillSoundEntries(*soundObject->AddComponent<SoundManager>(), context);

    Service("CharacterManager")->AddComponent<CharacterManager>()->characters = context.CatalogueEntries();
    auto* gifts = Service("DailyRewardManager")->AddComponent<DailyRewardManager>();
    gifts->rewardHours = economy.rewardHours;
    gifts->rewardMinutes = economy.rewardMinutes;
    gifts->rewardSeconds = economy.rewardSeconds;
    gifts->minRewardValue = economy.minRewardValue;
    gifts->maxRewardValue = economy.maxRewardValue;

    // Two sources share this object: the looping music first, then the click. Nothing here tells
    // the script which is which, so keep their order, and keep the script last so that both exist
    // when it is added.
    GameObject* settingsSound = Service("AudioSources");
    auto* music = settingsSound->AddComponent<AudioSource>();
    music->clip = context.Clip(context.data().sceneClips.settingsMusic);
    music->loop = true;
    music->volume = kSettingsMusicVolume;
    settingsSound->AddComponent<AudioSource>()->clip = context.Clip(context.data().sceneClips.settingsClick);
    settingsSound->AddComponent<AudioSourcesScript>();
}

// Builds what the player sees and wires it together. The objects are linked by raw references
// taken along the way, so a block can move only if what it uses is still created before it.
void KnifeGameScene::BuildWorld(SceneContext& context) {
    const SceneData& data = context.data();
    const SceneTuning& tuning = data.tuning;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // Half the height of the view: with the camera at y = 0 it sees from -8 to 8. The height at
    // which falling pieces fade is chosen against this range.
    camera->orthographicSize = 8;
    camera->backgroundColor = Color::FromBytes(38, 30, 48);

    BandSkies(WorldBackdrop::Build(context, KnifeGameTemplates::backgroundOrder), data);

    GameObject* targetObject = GameObject::Create("Target");
    targetObject->transform()->SetPosition({tuning.targetPosition[0], tuning.targetPosition[1], 0});
    auto* targetPicture = targetObject->AddComponent<SpriteRenderer>();
    // The same first normal stage supplies the broken pieces, so the opening picture and its
    // pieces belong together.
    targetPicture->sprite = context.Picture(data.normalStates.front().NormalSprite);
    targetPicture->sortingOrder = KnifeGameTemplates::targetOrder;
    // The radius comes from the tuning and not from the sprite, so new target art of another size
    // does not change where knives strike.
    targetObject->AddComponent<CircleCollider2D>()->SetRadius(tuning.targetRadius);
    auto* target = targetObject->AddComponent<TargetController>();
    target->minRotatingAngle = tuning.minRotatingAngle;
    target->maxRotatingAngle = tuning.maxRotatingAngle;
    AddBrokenPieces(*target, context);

    // Only the builder is local; the template objects it returns stay behind for the manager to
    // clone.
    KnifeGameTemplates templates(context);
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    manager->knifeDelayTime = tuning.knifeDelayTime;
    manager->knifeUpSpeed = tuning.knifeUpSpeed;
    manager->knifeDisableColor = RgbaColor(tuning.knifeDisableColor);
    manager->knifeEnableColor = RgbaColor(tuning.knifeEnableColor);
    manager->testingState = tuning.testingState;
    manager->listNormalStateConfig = data.normalStates;
    manager->listBossStateConfig = data.bossStates;
    manager->statePictures = context.StatePictures();
    // Captures the context by reference, so the context must outlive the manager's use of this
    // callback.
    manager->pictureArrived = [&context](const std::string& name) { return context.PictureArrived(name); };
    manager->targetControl = target;
    manager->dynamicKnifeTemplate = templates.ThrownKnife();
    manager->staticKnifeTemplate = templates.StageStartKnife();
    manager->obstacleTemplate = templates.Obstacle();
    manager->coinTemplate = templates.Apple();
    manager->knifeIconTemplate = templates.KnifeIcon();
    manager->hitTargetParticleTemplate = templates.HitEffect();
    manager->coinExplodeParticleTemplate = templates.AppleBurst();
    manager->bossExplodeParticleTemplate = templates.BossExplosion();

    GameObject::Create("Player")->AddComponent<PlayerController>();

    KnifeGameUi::Built ui = KnifeGameUi::Build(context);
    manager->knifeCountUI = ui.knifeCountUI;
    manager->arrivalSpinner = ui.arrivalSpinner;
    manager->PaggingImgPage = ui.PaggingImgPage;
    manager->PaggingImgPage1 = ui.PaggingImgPage1;
    manager->ActivePaggingImg = ui.ActivePaggingImg;
    manager->ActivePaggingImg1 = ui.ActivePaggingImg1;

    // Needs the finished canvas, whose flash, labels and lines the listeners point to, and the
    // target with its sprite renderer in place.
    KnifeGameFeedback::Build(context, *camera, *target, ui);
    // Here ui.manager is the screens' UIManagerKnife, while manager is the game manager that the
    // preloader is attached to.
    PrepareStagePicturesAhead(*manager, *ui.manager);
}
