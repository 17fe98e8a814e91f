#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "support/ScratchFolder.h"

// A headless play area for the board objects: a 9 x 16 camera view, the run-long services, a
// game manager that runs no start-up of its own (tests call its transitions), and a target
// circle of radius 1.6 at (0, 2.2). Frames run at the fixed 1/60 s step.
class BoardTestWorld : public ::testing::Test {
protected:
    static constexpr float targetRadius = 1.6f;
    static constexpr float knifeWidth = 0.3f;
    static constexpr float knifeHeight = 1.2f;

    void SetUp() override {
        folder = ScratchFolder("board");
        engine = std::make_unique<Engine>(Options());
        engine->AddModule(std::make_unique<PreferencesModule>(folder));
        input = engine->AddModule(std::make_unique<InputModule>(Vector2{540, 960}));
        engine->AddModule(std::make_unique<PhysicsModule>());
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        engine->AddModule(std::make_unique<RenderModule>(RenderSettings{}));
        engine->AddModule(std::make_unique<DeviceModule>());
        Physics2D::SetQueriesStartInColliders(false);

        GameObject::Create("Main Camera")->AddComponent<Camera>();
        CreateServices();
        GameObject* managerObject = GameObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManagerKnife>();
        manager->SetEnabled(false);  // no start-up sequence: the tests drive it
        manager->knifeDelayTime = 0.1f;
        manager->knifePosition = {0, -5};
        GiveEffectTemplates(manager);
    }

    // Effects whose particles live `lifetime` seconds.
    static void GiveEffectTemplates(GameManagerKnife* m, float lifetime = 0.5f) {
        m->hitTargetParticleTemplate = ParticleTemplate("HitTarget", lifetime);
        m->coinExplodeParticleTemplate = ParticleTemplate("CoinExplode", lifetime);
        m->bossExplodeParticleTemplate = ParticleTemplate("BossExplode", lifetime);
    }

    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // The target's body and picture; with `controller` false the target does not turn when
    // the game plays (the tests that play give the manager no stage curves).
    GameObject* CreateTarget(bool controller = true) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({0, 2.2f, 0});
        target->AddComponent<SpriteRenderer>();
        target->AddComponent<CircleCollider2D>()->SetRadius(targetRadius);
        if (controller) manager->targetControl = target->AddComponent<TargetController>();
        return target;
    }

    // A thrown knife waiting at `position`, moved by code until it fails.
    DynamicKnifeController* CreateKnife(Vector2 position, bool active = true) {
        GameObject* knife = GameObject::Create("Knife");
        knife->transform()->SetPosition({position.x, position.y, 0});
        auto* controller = MakeThrownKnife(knife);
        knife->SetActive(active);
        return controller;
    }

    // The HUD parts the game manager writes to, on a screen manager that runs nothing itself.
    UIManagerKnife* CreateHud() {
        GameObject* hud = GameObject::Create("HUD");
        auto* ui = hud->AddComponent<UIManagerKnife>();
        ui->SetEnabled(false);
        ui->knifeCountUI = GameObject::Create("KnifeIcons", hud->transform())->transform();
        ui->stateTxt1 = GameObject::Create("StageLabel", hud->transform())->AddComponent<Text>();
        ui->bossNameTxt = GameObject::Create("BossName", hud->transform())->AddComponent<Text>();
        return ui;
    }

    // What `m` builds a stage from: the thrown-knife and icon templates, the HUD's icon row
    // and a page indicator of `dots` dots per group.
    void GiveStageParts(GameManagerKnife* m, UIManagerKnife* ui, int dots = 5) {
        GameObject* knifeTemplate = GameObject::CreateTemplate("ThrownKnife");
        MakeThrownKnife(knifeTemplate);
        m->dynamicKnifeTemplate = knifeTemplate;
        GameObject* icon = GameObject::CreateTemplate("KnifeIcon");
        icon->AddComponent<Image>();
        m->knifeIconTemplate = icon;
        m->knifeCountUI = ui->knifeCountUI;
        m->PaggingImgPage = GameObject::Create("Page");
        m->PaggingImgPage1 = GameObject::Create("Page1");
        m->ActivePaggingImg.clear();
        m->ActivePaggingImg1.clear();
        for (int i = 0; i < dots; ++i) {
            m->ActivePaggingImg.emplace_back(GameObject::Create("Dot", m->PaggingImgPage->transform()));
            m->ActivePaggingImg1.emplace_back(GameObject::Create("Dot1", m->PaggingImgPage1->transform()));
        }
    }

    // A blocking box ("Finish") without a body of its own.
    GameObject* CreateBlocker(Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject* blocker = GameObject::Create("Blocker", parent);
        blocker->tag = "Finish";
        blocker->transform()->SetPosition({centre.x, centre.y, 0});
        blocker->AddComponent<BoxCollider2D>()->SetSize(size);
        return blocker;
    }

    // Gives the manager `remaining` spare knives, inactive below the screen, to bring up next.
    void GiveSpareKnives(int remaining) {
        manager->knifeCount = remaining;
        for (int i = 0; i < remaining; ++i) manager->listDynamicKnifeControl.emplace_back(CreateKnife({0, -9}, false));
    }

    // Plays with `knife` as the stage's one knife, brought up at the throw position, so its
    // failure ends a running game (GameOver while already over would announce nothing).
    void PlayWithOnlyKnife(DynamicKnifeController* knife) {
        manager->knifeCount = 1;
        manager->listDynamicKnifeControl = {Ref<DynamicKnifeController>(knife)};
        manager->PlayingGame();
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A test that needs runs to replay exactly (the target reseeds from the tick count) overrides this.
    virtual EngineOptions Options() const { return EngineOptions{}; }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    InputModule* input = nullptr;
    AudioModule* audio = nullptr;
    GameManagerKnife* manager = nullptr;
    knifeByFernhollow::SoundManager* sound = nullptr;
    knifeByFernhollow::CoinManager* coins = nullptr;
    knifeByFernhollow::StateManager* progress = nullptr;
    CharacterManager* catalogue = nullptr;
    std::shared_ptr<Sprite> knifePicture;  // of the catalogue's one knife

private:
    void CreateServices() {
        GameObject* soundObject = GameObject::Create("SoundManager");
        soundObject->AddComponent<AudioSource>();
        sound = soundObject->AddComponent<knifeByFernhollow::SoundManager>();
        std::vector<float> quiet(4410, 0.0f);
        auto clip = AudioClip::FromSamples("effect", quiet.data(), quiet.size(), 1, 44100);
        for (Sound* entry : {&sound->hitTarget, &sound->hitCoin, &sound->gameOver, &sound->finishState,
                             &sound->bossExplode, &sound->throwKnife})
            entry->clip = clip;
        coins = GameObject::Create("CoinManager")->AddComponent<knifeByFernhollow::CoinManager>();
        progress = GameObject::Create("StateManager")->AddComponent<knifeByFernhollow::StateManager>();
        catalogue = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
        GameObject* entry = GameObject::Create("plain", catalogue->transform());  // lives as long as the catalogue
        entry->SetActive(false);
        knifePicture = std::make_shared<Sprite>();
        GameObject::Create("picture", entry->transform())->AddComponent<Image>()->sprite = knifePicture;
        catalogue->characters.emplace_back(entry);
    }

    DynamicKnifeController* MakeThrownKnife(GameObject* knife) {
        knife->tag = "Finish";
        knife->AddComponent<SpriteRenderer>();
        auto* body = knife->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = knife->AddComponent<BoxCollider2D>();
        box->SetSize({knifeWidth, knifeHeight});
        box->SetIsTrigger(true);
        return knife->AddComponent<DynamicKnifeController>();
    }

    static GameObject* ParticleTemplate(const std::string& name, float lifetime) {
        GameObject* effect = GameObject::CreateTemplate(name);
        auto* particles = effect->AddComponent<ParticleSystem>();
        particles->startLifetimeMultiplier = lifetime;
        return effect;
    }
};
