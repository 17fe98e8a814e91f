#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "tests/game/BoardTestWorld.h"

// The play scene "knifegame" as a registered scene: every load builds a camera, the turning
// target, the HUD parts and a game manager that runs its own start-up with the level tables
// below. The services live on across loads, as in the game.
class PlaySceneWorld : public BoardTestWorld {
protected:
    static constexpr const char* playScene = "knifegame";

    void SetUp() override {
        BoardTestWorld::SetUp();
        engine->RegisterScene(playScene, [this](Scene&) { BuildPlayScene(); });
        // A component switched off before its object is built never wakes, so this screen
        // manager, which runs nothing itself, is made once and kept across loads.
        hud = CreateHud();
        Object::DontDestroyOnLoad(hud->gameObject());
        RunFrames(1);  // the services start (the progress store resets itself) before any load
    }

    // A normal row serving stages [min, max), turning anticlockwise at a fixed speed, linearly.
    static NormalStateConfig NormalRow(int elementNo, int minState, int maxState, int knives = 3) {
        NormalStateConfig row;
        row.antiClockVise = true;
        row.elementNo = elementNo;
        row.MinState = minState;
        row.MaxState = maxState;
        row.MinKnifeNumber = row.MaxKnifeNumber = knives;
        row.MinTargetRotatingSpeed = row.MaxTargetRotatingSpeed = 200;
        row.LerpTypes = {LerpType::Liner};
        return row;
    }

    static BossStateConfig BossRow(int finishedState, int knives = 2) {
        BossStateConfig row;
        row.BossName = "Boss " + std::to_string(finishedState);
        row.FinishedState = finishedState;
        row.KnifeNumber = knives;
        row.MinRotatingSpeed = 150;
        row.MaxRotatingSpeed = 160;
        row.LerpTypes = {LerpType::Liner};
        return row;
    }

    // The first-start reset already done in this run: loads prepare a stage at once.
    void SkipFirstStart() { Store().SetInt("_isFistTimeFrameRate", 1); }

    // Loads the play scene and runs the frame that builds and starts it.
    void Load() {
        engine->LoadScene(playScene);
        RunFrames(1);
    }

    PreferenceStore& Store() { return engine->GetModule<PreferencesModule>()->Store(); }

    int Stage() const { return progress->CurrentState(); }
    int IconCount() const { return hud->knifeCountUI->childCount(); }

    std::vector<NormalStateConfig> normalRows{NormalRow(0, 1, 100)};
    std::vector<BossStateConfig> bossRows{BossRow(100)};
    int testingState = 0;
    // Given to each load's game manager; unset, every picture has arrived.
    std::function<bool(const std::string&)> pictureArrived;
    Ref<GameObject> arrivalSpinner;
    int loads = 0;
    UIManagerKnife* hud = nullptr;
    TargetController* target = nullptr;

private:
    void BuildPlayScene() {
        ++loads;
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        target = CreateTarget()->GetComponent<TargetController>();
        // The icons of the previous load would have gone with its HUD.
        while (hud->knifeCountUI->childCount() > 0)
            Object::DestroyImmediate(hud->knifeCountUI->GetChild(0)->gameObject());
        hud->stateTxt1->text.clear();
        GameObject* managerObject = GameObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManagerKnife>();
        manager->knifeDelayTime = 0.1f;
        manager->targetControl = target;
        manager->listNormalStateConfig = normalRows;
        manager->listBossStateConfig = bossRows;
        manager->testingState = testingState;
        manager->pictureArrived = pictureArrived;
        manager->arrivalSpinner = arrivalSpinner;
        GiveStageParts(manager, hud);
        GiveEffectTemplates(manager);
    }
};
