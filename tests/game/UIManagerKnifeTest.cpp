/*
 * Steps the play scene's screen manager through fixed-length frames and checks which panels show,
 * what the labels read, which scenes load and what the services hold afterwards. Before each test
 * the fixture builds a whole engine: modules first, then services, the game manager and the
 * screens, wired together by assigning public fields. A test usually runs one frame so that the
 * opening screen is chosen, then calls a button method or raises a state change, and steps on to
 * just before and just after a delay ends. Scene loads are only noted by name, so a reload can be
 * checked without building a scene. The countdown tests rebuild the world with coarser frames,
 * which makes the list of labels short enough to write out.
 */
#include "game/screens/UIManagerKnife.h"

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundManager.h"
#include "game/board/CoinController.h"
#include "game/board/DynamicKnifeController.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "support/ScratchFolder.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::DailyRewardManager;
using knifeByFernhollow::SoundManager;
using knifeByFernhollow::StateManager;
using namespace std::chrono_literals;

namespace {

// Used to register the scene, to load it at start-up and as the expected entry in loads, so all
// three agree on one name.
constexpr const char* playScene = "knifegame";

// The play scene's screens in a headless world: the run-long services, a game manager that
// runs no start-up of its own (tests call its transitions) with one knife to bring up, and
// every panel, label and button the screen manager is given. Frames run at a fixed step.
class UIManagerKnifeTest : public ::testing::Test {
protected:
    // Sixty frames a second is the default step; a test that wants another calls BuildWorld again,
    // which throws this world away but keeps the folder.
    void SetUp() override {
        folder = ScratchFolder("ui-manager");
        BuildWorld(1.0f / 60.0f);
    }

    // The engine owns the preferences module that was given the folder, so it is destroyed before
    // the folder is deleted.
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // May be called again in the middle of a test. Every module, service and screen pointer of the
    // fixture then refers to the new world, so anything taken from the old one must not be used
    // any more.
    void BuildWorld(float frameStep) {
        // Assigning a new engine alone would construct it while the old one still lived; the reset
        // makes sure that two never exist at once.
        engine.reset();
        EngineOptions options;
        options.fixedFrameStep = frameStep;
        engine = std::make_unique<Engine>(options);
        prefs = engine->AddModule(std::make_unique<PreferencesModule>(folder));
        engine->AddModule(std::make_unique<InputModule>(Vector2{540, 960}));
        engine->AddModule(std::make_unique<PhysicsModule>());
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        device = engine->AddModule(std::make_unique<DeviceModule>());
        // The clock returns the field now, which no test advances, so wall time stands still
        // however many frames run. Frame time and clock time are separate here: a gift wait does
        // not shrink while a test steps through seconds. The fixed two-hour offset keeps local
        // time independent of the machine's time zone.
        device->SetClock([this] { return now; });
        device->SetUtcOffsetRule([](std::chrono::system_clock::time_point) { return std::chrono::seconds{2h}; });
        // The scene builders create nothing and only add their name to loads, which is how the
        // tests see that a load took place, when, and of which scene.
        engine->RegisterScene(playScene, [this](Scene&) { loads.push_back(playScene); });
        engine->RegisterScene("Character", [this](Scene&) { loads.push_back("Character"); });
        // The play scene is brought in before any object of the test exists, and the note of this
        // first load is then dropped. From here on loads holds only what the test itself causes,
        // so it can be compared with an empty list or a single name.
        engine->LoadScene(playScene);
        engine->RunFrame();
        loads.clear();

        GameObject::Create("Main Camera")->AddComponent<Camera>();
        // Services come first because CreateScreens hands the clip made here to the countdown's
        // audio source.
        CreateServices();
        CreateManager();
        CreateScreens();
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    // Adding a half before the cut to int rounds to the nearest frame. At 1/60 s, 0.45 s is 27
    // frames; without the half, a quotient of 26.9999 would lose one, and the checks close to a
    // delay's end depend on the exact count.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / engine->options().fixedFrameStep + 0.5f)); }

    // Reads the panel's own switch and ignores its parents. The gift button, for example, counts
    // as shown while the home screen around it is hidden.
    static bool Shown(GameObject* panel) { return panel->activeSelf(); }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // The engine takes ownership of its modules; these pointers last only until the next
    // BuildWorld resets it.
    PreferencesModule* prefs = nullptr;
    AudioModule* audio = nullptr;
    DeviceModule* device = nullptr;
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1};
    std::vector<std::string> loads;
    std::shared_ptr<AudioClip> clip;
    std::vector<std::shared_ptr<Sprite>> knifePictures;

    SoundManager* sound = nullptr;
    CoinManager* coins = nullptr;
    StateManager* progress = nullptr;
    CharacterManager* catalogue = nullptr;
    DailyRewardManager* gifts = nullptr;
    GameManagerKnife* manager = nullptr;
    UIManagerKnife* ui = nullptr;

private:
    void CreateServices() {
        std::vector<float> quiet(44100 * 10, 0.0f);  // long enough to outlast the countdown
        clip = AudioClip::FromSamples("clip", quiet.data(), quiet.size(), 1, 44100);
        GameObject* soundObject = GameObject::Create("SoundManager");
        soundObject->AddComponent<AudioSource>();
        sound = soundObject->AddComponent<SoundManager>();
        sound->button.clip = clip;
        coins = GameObject::Create("CoinManager")->AddComponent<CoinManager>();
        progress = GameObject::Create("StateManager")->AddComponent<StateManager>();
        catalogue = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
        // The order matters to the tests: index 0 is the plain knife and index 1 the golden one.
        for (const char* name : {"plain", "golden"}) AddKnife(name);
        gifts = GameObject::Create("DailyRewardManager")->AddComponent<DailyRewardManager>();
    }

    // A catalogue entry, kept inactive: only its components and its picture are read.
    void AddKnife(const std::string& name) {
        GameObject* entry = GameObject::Create(name);
        entry->SetActive(false);
        entry->AddComponent<CharacterInfo>()->characterName = name;
        auto picture = std::make_shared<Sprite>();
        picture->name = name;
        // The picture sits on a child of the entry, not on the entry itself.
        GameObject::Create("picture", entry->transform())->AddComponent<Image>()->sprite = picture;
        // The picture and the entry are appended together, so in a test that builds its world once
        // an index means the same knife in knifePictures and in the catalogue.
        knifePictures.push_back(picture);
        catalogue->characters.emplace_back(entry);
    }

    void CreateManager() {
        GameObject* managerObject = GameObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManagerKnife>();
        // Disabled before another frame runs, while its methods can still be called directly.
        manager->SetEnabled(false);
        GameObject* knife = GameObject::Create("Knife");
        knife->AddComponent<SpriteRenderer>();
        knife->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        knife->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        manager->listDynamicKnifeControl.emplace_back(knife->AddComponent<DynamicKnifeController>());
        knife->SetActive(false);
        manager->knifeCount = 1;
        // The restart choice is read through a static call, not from one manager object, and
        // several tests leave it on. Setting it back here keeps one test's choice from deciding
        // the next one's opening screen.
        manager->HomePageClick();  // a new run opens on the home screen, as a fresh process does
        manager->coinTemplate = CoinTemplate();
        GameObject* effect = GameObject::CreateTemplate("CoinExplode");
        effect->AddComponent<ParticleSystem>();
        manager->coinExplodeParticleTemplate = effect;
    }

    static GameObject* CoinTemplate() {
        GameObject* coin = GameObject::CreateTemplate("Coin");
        coin->AddComponent<SpriteRenderer>();
        coin->AddComponent<Rigidbody2D>();
        coin->AddComponent<BoxCollider2D>();
        coin->AddComponent<CoinController>();
        return coin;
    }

    static GameObject* Panel(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    static Text* Label(const std::string& name, Transform* parent) {
        return GameObject::Create(name, parent)->AddComponent<Text>();
    }
    // Registers empty animations under the names the screen manager is expected to play, so a test
    // can ask which one was started. The panel starts hidden, which lets a test see it being
    // opened.
    static GameObject* TweenedPanel(const std::string& name, std::initializer_list<const char*> tweens) {
        GameObject* panel = Panel(name);
        auto* events = panel->AddComponent<TweenEvents>();
        for (const char* tween : tweens) events->Add(tween, TweenEvents::Animation{});
        panel->SetActive(false);
        return panel;
    }

    // All fields are filled before the first frame, because that is when the screen manager picks
    // its opening screen. The manager's own object stands outside the canvas, so hiding the canvas
    // does not switch the manager off.
    void CreateScreens() {
        GameObject* canvas = Panel("Canvas");
        GameObject* hud = Panel("Gameplay", canvas->transform());
        GameObject* home = Panel("Home", canvas->transform());
        GameObject* over = Panel("GameOver", canvas->transform());
        GameObject* revive = Panel("Revive", canvas->transform());
        GameObject* curtain = Panel("Curtain", canvas->transform());
        auto* curtainImage = curtain->AddComponent<Image>();
        // Opaque at the start, with three different colour parts, so a fade test can tell that
        // only the alpha changed.
        curtainImage->color = Color{0.1f, 0.2f, 0.3f, 1};
        GameObject* giftButton = Panel("DailyReward", home->transform());

        ui = Panel("UIManager")->AddComponent<UIManagerKnife>();
        ui->gameplayUI = hud;
        ui->stateUI = Panel("State", hud->transform());
        ui->stateTxt = Label("StateTxt", ui->stateUI->transform());
        ui->stateTxt1 = Label("StateTxt1", ui->stateUI->transform());
        ui->coinUI = Panel("Coins", hud->transform());
        ui->coinsTxt = Label("CoinsTxt", ui->coinUI->transform());
        ui->coinsTxt1 = Label("CoinsTxt1", home->transform());
        ui->coinsTxt2 = Label("CoinsTxt2", over->transform());
        ui->bossFightUI = Panel("BossFight", hud->transform());
        ui->RaysbossFight = Panel("BossRays", hud->transform());
        ui->bossNameTxt = Label("BossName", ui->bossFightUI->transform());
        ui->knifeCountUI = Panel("KnifeCount", hud->transform())->transform();
        // The knife icon test counts on exactly three icons in this order.
        for (int i = 0; i < 3; ++i) GameObject::Create("Icon", ui->knifeCountUI)->AddComponent<Image>();
        ui->gameplayPanel = curtainImage;
        ui->reviveUI = revive;
        ui->reviveCoverImg = Panel("Ring", revive->transform())->AddComponent<Image>();
        ui->txtTimer = Label("Timer", revive->transform());
        // Outside the panel: a hidden panel would silence it, and declining lets it play on.
        ui->countDownAudio = ui->gameObject()->AddComponent<AudioSource>();
        ui->countDownAudio->clip = clip;
        ui->HomeScreenUI = home;
        ui->gameOverUI = over;
        ui->gameNameTxt = Label("GameName", over->transform());
        ui->highestStateTxt = Label("Highest", over->transform());
        ui->shareImage = Panel("Share", over->transform())->AddComponent<RawImage>();
        ui->dailyRewardBtn = giftButton->AddComponent<Button>();
        ui->dailyRewardText = Label("GiftCaption", giftButton->transform());
        ui->playBtn = Panel("Play", home->transform());
        ui->restartBtn = Panel("Restart", over->transform());
        ui->shareBtn = Panel("ShareBtn", over->transform());
        ui->soundOnBtn = Panel("SoundOn", home->transform());
        ui->soundOffBtn = Panel("SoundOff", home->transform());
        ui->homepage = Panel("HomePage", home->transform());
        ui->settingpage = Panel("Settings", home->transform());
        // Different x values and a shared y let the animation reset test see that x is kept while
        // y moves.
        for (float x : {-2.0f, 0.0f, 3.0f}) {
            GameObject* button = Panel("Bottom", home->transform());
            button->transform()->SetPosition({x, 4, 0});
            ui->bottomBtns.emplace_back(button->transform());
        }
        ui->knifeImg = Panel("Knife", home->transform())->AddComponent<Image>();
        ui->raysObject = Panel("Rays", home->transform())->transform();
        ui->raysObject1 = Panel("Rays1", home->transform())->transform();
        ui->FreeCoinPanel = TweenedPanel("FreeCoin", {"FreeCoinPanelOpen", "FreeCoinPanelClose"});
        ui->exitPopUp = TweenedPanel("Exit", {"ExitPanelClose"});
        ui->NoInternetPanel = TweenedPanel("NoInternet", {"NoInternetPanelOpen", "NoInternetPanelClose"});
    }
};

// Gives an empty string while no tween has been started. It expects a panel made by TweenedPanel,
// since it reads the TweenEvents component without checking for it.
std::string Playing(GameObject* panel) { return panel->GetComponent<TweenEvents>()->playingName(); }

// ------------------------------------------------------------------ first screen

TEST_F(UIManagerKnifeTest, OpensOnTheHomeScreenWithTheSelectedKnife) {
    // Choosing the second entry tells a real selection apart from simply taking the first in the
    // list.
    catalogue->SetSelectedIndex(1);
    RunFrames(1);
    EXPECT_TRUE(Shown(ui->HomeScreenUI));
    EXPECT_FALSE(Shown(ui->gameplayUI));
    EXPECT_FALSE(Shown(ui->gameOverUI));
    EXPECT_FALSE(Shown(ui->reviveUI));
    EXPECT_FALSE(Shown(ui->restartBtn));
    EXPECT_FALSE(Shown(ui->shareBtn));
    EXPECT_FALSE(Shown(ui->shareImage->gameObject()));
    EXPECT_FALSE(Shown(ui->highestStateTxt->gameObject()));
    EXPECT_TRUE(Shown(ui->playBtn));
    EXPECT_EQ(ui->knifeImg->sprite, knifePictures[1]);
    EXPECT_EQ(ui->selectedCharInfo->characterName, "golden");
    EXPECT_EQ(device->sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(UIManagerKnifeTest, OpensOnTheHudWhenPlayStartsByItself) {
    // Must come before the first frame, where the opening screen is chosen; it overrides the home
    // screen that CreateManager asked for.
    manager->RestartTrue();
    RunFrames(1);
    EXPECT_TRUE(Shown(ui->gameplayUI));
    EXPECT_FALSE(Shown(ui->HomeScreenUI));
    EXPECT_FALSE(Shown(ui->gameOverUI));
    EXPECT_FALSE(Shown(ui->reviveUI));
}

// ------------------------------------------------------------------ game states

TEST_F(UIManagerKnifeTest, PrepareLeavesEveryPanelAsItWas) {
    RunFrames(1);
    // Together with the home screen this gives a mix of panels that a handler which set up a
    // screen would disturb.
    ui->gameOverUI->SetActive(true);
    // Raising the event directly runs its listeners without asking the manager for a transition,
    // so only the reaction of the screens is tested.
    GameManagerKnife::GameStateChanged.Invoke(GameState::Prepare);
    // Two seconds outlast both the half-second wait for the game over screen and the one-second
    // curtain fade, so a delayed reaction would be caught too.
    RunSeconds(2);
    EXPECT_TRUE(Shown(ui->HomeScreenUI));
    EXPECT_TRUE(Shown(ui->gameOverUI));
    EXPECT_FALSE(Shown(ui->gameplayUI));
}

TEST_F(UIManagerKnifeTest, PlayingShowsTheStageHudAndFadesTheCurtainOut) {
    RunFrames(1);
    ui->reviveUI->SetActive(true);
    ui->PlayBtn();
    EXPECT_EQ(manager->GameState(), GameState::Playing);
    EXPECT_FALSE(Shown(ui->HomeScreenUI));
    EXPECT_FALSE(Shown(ui->reviveUI));
    EXPECT_TRUE(Shown(ui->gameplayUI));
    EXPECT_TRUE(Shown(ui->stateUI));
    EXPECT_TRUE(Shown(ui->coinUI));
    EXPECT_FALSE(Shown(ui->bossFightUI));
    EXPECT_FALSE(Shown(ui->RaysbossFight));
    // A stage of 0 is raised to 1 before it is shown.
    EXPECT_EQ(progress->CurrentState(), 1);
    EXPECT_EQ(ui->stateTxt->text, "Stage 1");
    EXPECT_EQ(ui->stateTxt1->text, "Stage 1");

    EXPECT_TRUE(Shown(ui->gameplayPanel->gameObject()));
    // The curtain goes from alpha 1 to 0 in one second, so 30 frames leave about 0.5. The
    // tolerance of 0.05 is worth three frames.
    RunSeconds(0.5f);
    EXPECT_NEAR(ui->gameplayPanel->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(ui->gameplayPanel->color.b, 0.3f);
    // At 1.05 s the fade has ended: alpha is exactly 0 and the curtain object is switched off, not
    // merely transparent.
    RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(ui->gameplayPanel->color.a, 0.0f);
    EXPECT_FALSE(Shown(ui->gameplayPanel->gameObject()));
}

TEST_F(UIManagerKnifeTest, PlayingShowsTheCurrentStageNumber) {
    RunFrames(1);
    // Added to a fresh progress of 0, this gives stage 12; a number above 0 is shown as it is.
    progress->AddState(12);
    GameManagerKnife::GameStateChanged.Invoke(GameState::Playing);
    EXPECT_EQ(progress->CurrentState(), 12);
    EXPECT_EQ(ui->stateTxt->text, "Stage 12");
    EXPECT_EQ(ui->stateTxt1->text, "Stage 12");
}

TEST_F(UIManagerKnifeTest, GameOverScreenFollowsHalfASecondLaterWithTheBareBestStage) {
    progress->AddState(12);
    // The current stage drops back while the best one stays at 12, so the label checked below can
    // only have come from the best stage.
    progress->ResetState();
    manager->RestartTrue();
    RunFrames(1);
    ui->reviveUI->SetActive(true);
    GameManagerKnife::GameStateChanged.Invoke(GameState::GameOver);
    // 27 frames are still short of the half second; the six that follow bring the total to 33 and
    // pass it.
    RunSeconds(0.45f);
    EXPECT_FALSE(Shown(ui->gameOverUI));
    RunSeconds(0.1f);
    EXPECT_TRUE(Shown(ui->gameOverUI));
    EXPECT_FALSE(Shown(ui->gameplayUI));
    EXPECT_FALSE(Shown(ui->gameNameTxt->gameObject()));
    EXPECT_TRUE(Shown(ui->highestStateTxt->gameObject()));
    EXPECT_EQ(ui->highestStateTxt->text, "12");
    EXPECT_TRUE(Shown(ui->restartBtn));
    EXPECT_TRUE(Shown(ui->dailyRewardBtn->gameObject()));
    EXPECT_TRUE(Shown(ui->shareImage->gameObject()));
    EXPECT_TRUE(Shown(ui->reviveUI));  // left to the layout
}

TEST_F(UIManagerKnifeTest, FinishFadesTheCurtainInAndReloadsTheSceneAboutTwoAndAHalfSecondsLater) {
    RunFrames(1);
    // No fade has run yet, so the curtain still has the alpha of 1 it was created with. Starting
    // from 0 makes the fade-in visible.
    ui->gameplayPanel->color.a = 0;
    GameManagerKnife::GameStateChanged.Invoke(GameState::FinishState);
    // The fade starts at about 1.5 s and lasts one second. Alpha is still 0 at 1.45 s and near 0.5
    // at 2.0 s; nothing has loaded at 2.45 s, and the reload has come by 2.55 s.
    RunSeconds(1.45f);
    EXPECT_FLOAT_EQ(ui->gameplayPanel->color.a, 0.0f);
    RunSeconds(0.55f);
    EXPECT_TRUE(Shown(ui->gameplayPanel->gameObject()));
    EXPECT_NEAR(ui->gameplayPanel->color.a, 0.5f, 0.05f);
    RunSeconds(0.45f);
    EXPECT_TRUE(loads.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(loads, std::vector<std::string>{playScene});
}

// ------------------------------------------------------------------ continue offer

class ReviveCountdownTest : public UIManagerKnifeTest {
protected:
    // The timer label of every frame the offer is shown, until the game is over.
    std::vector<std::string> CountdownLabels() {
        RunFrames(1);
        manager->Revive();
        std::vector<std::string> labels;
        // The limit of 100 frames ends the loop even if the game never does. It leaves ample room:
        // 25 s at quarter-second frames and 20 s at 0.2 s.
        for (int frame = 0; frame < 100 && manager->GameState() != GameState::GameOver; ++frame) {
            RunFrames(1);
            // The frame just run may have ended the game. Leaving here keeps that frame out of the
            // list, so labels come only from frames in which the offer was still open.
            if (manager->GameState() == GameState::GameOver) break;
            if (Shown(ui->reviveUI)) {
                labels.push_back(ui->txtTimer->text);
                EXPECT_TRUE(ui->countDownAudio->isPlaying());
            }
        }
        return labels;
    }
};

// Quarter-second frames land exactly on the halves: they round to the even neighbour.
const std::vector<std::string> quarterSecondLabels = {"5", "4", "4", "4", "4", "4", "3", "3", "3", "2",
                                                      "2", "2", "2", "2", "1", "1", "1", "0", "0", "0"};

TEST_F(ReviveCountdownTest, LabelRoundsHalvesToEvenAndTheGameEndsAtZero) {
    BuildWorld(0.25f);
    EXPECT_EQ(CountdownLabels(), quarterSecondLabels);
    EXPECT_EQ(manager->GameState(), GameState::GameOver);
    EXPECT_FALSE(ui->countDownAudio->isPlaying());
    EXPECT_FLOAT_EQ(ui->reviveCoverImg->fillAmount(), 0.0f);
}

// Whatever else shows over the offer (the exit dialog, the no-internet notice), the countdown
// runs as long as the offer is shown.
TEST_F(ReviveCountdownTest, RunsOnUnderAnyOtherPanel) {
    BuildWorld(0.25f);
    // Both panels are opened before the offer, so they cover the countdown from its first frame to
    // its last.
    ui->exitPopUp->SetActive(true);
    ui->NoInternetPanel->SetActive(true);
    EXPECT_EQ(CountdownLabels(), quarterSecondLabels);
    EXPECT_EQ(manager->GameState(), GameState::GameOver);
}

TEST_F(ReviveCountdownTest, FourTenthsReadAsZero) {
    BuildWorld(0.2f);
    const std::vector<std::string> labels = CountdownLabels();
    // The checks below index up to 22, so a shorter list has to stop the test here. The length is
    // only a lower bound because 0.2, unlike 0.25, has no exact binary form and rounding errors
    // could shift the last frame.
    ASSERT_GE(labels.size(), 23u);
    // Label i belongs to 4.8 - 0.2 * i seconds left, so index 21 is 0.6 and index 22 is 0.4. The
    // label rounds to the nearest number and not up, which means the offer stays open for a moment
    // while it already reads 0.
    EXPECT_EQ(labels[0], "5");   // 4.8
    EXPECT_EQ(labels[2], "4");   // 4.4
    EXPECT_EQ(labels[21], "1");  // 0.6
    EXPECT_EQ(labels[22], "0");  // 0.4
    EXPECT_EQ(manager->GameState(), GameState::GameOver);
}

TEST_F(UIManagerKnifeTest, ContinuingStopsTheCountdownAndPlaysOn) {
    // Starting with no knives shows that continuing hands one back: the count is 1 further down.
    manager->knifeCount = 0;
    RunFrames(1);
    manager->Revive();
    RunSeconds(1.5f);
    ASSERT_TRUE(Shown(ui->reviveUI));
    ASSERT_TRUE(ui->countDownAudio->isPlaying());
    ui->ReviveSuccessful_And_Level_NotFailed();
    EXPECT_FALSE(ui->countDownAudio->isPlaying());
    EXPECT_FALSE(Shown(ui->reviveUI));
    EXPECT_EQ(manager->GameState(), GameState::Playing);
    EXPECT_EQ(manager->knifeCount, 1);
    // Longer than the whole five-second countdown, so one that was still running would have ended
    // the game by now.
    RunSeconds(6);
    EXPECT_EQ(manager->GameState(), GameState::Playing);
}

TEST_F(UIManagerKnifeTest, DecliningEndsTheGameAtOnceAndLetsTheSoundPlayOn) {
    const std::vector<std::function<void(UIManagerKnife&)>> declines{
        [](UIManagerKnife& screens) { screens.NoThanksBtn_Clicked(); },
        [](UIManagerKnife& screens) { screens.SkipBtn(); }};
    for (const auto& decline : declines) {
        // Each way of declining gets a new world, because the one before has ended its game. This
        // is also why the functions take the screen manager as an argument: ui points to a
        // different object on each pass.
        BuildWorld(1.0f / 60.0f);
        RunFrames(1);
        manager->Revive();
        RunSeconds(1);
        decline(*ui);
        EXPECT_FALSE(Shown(ui->reviveUI));
        EXPECT_EQ(manager->GameState(), GameState::GameOver);
        // The label is remembered to show that the countdown stops with the offer, although its
        // sound goes on.
        const std::string label = ui->txtTimer->text;
        RunFrames(2);
        EXPECT_TRUE(ui->countDownAudio->isPlaying());
        EXPECT_EQ(ui->txtTimer->text, label);
    }
}

TEST_F(UIManagerKnifeTest, HidingTheOfferByOtherMeansEndsTheCountdownWithoutGameOver) {
    RunFrames(1);
    // With the parent off, Revive cannot bring the offer onto the screen whatever the offer's own
    // switch says. Seven seconds later a full countdown would have ended the game, yet the state
    // is still Revive.
    ui->reviveUI->transform()->parent()->gameObject()->SetActive(false);  // the whole canvas
    manager->Revive();
    RunSeconds(7);
    EXPECT_EQ(manager->GameState(), GameState::Revive);
}

TEST_F(UIManagerKnifeTest, ReviveButtonOpensTheNoInternetPanelOnlyWhenOffline) {
    RunFrames(1);
    // The override makes the outcome independent of the network of the machine running the test.
    device->SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    ui->ReviveBtn();
    EXPECT_FALSE(Shown(ui->NoInternetPanel));
    EXPECT_EQ(Playing(ui->NoInternetPanel), "");

    device->SetReachabilityOverride(NetworkReachability::NotReachable);
    ui->ReviveBtn();
    EXPECT_TRUE(Shown(ui->NoInternetPanel));
    EXPECT_EQ(Playing(ui->NoInternetPanel), "NoInternetPanelOpen");
    ui->CloseNoInternetPopUp();
    EXPECT_EQ(Playing(ui->NoInternetPanel), "NoInternetPanelClose");
    // Closing only starts the tween; the call itself does not switch the panel off.
    EXPECT_TRUE(Shown(ui->NoInternetPanel));
}

TEST_F(UIManagerKnifeTest, HidingTheGameOverScreenBringsItBackAfterThreeSeconds) {
    RunFrames(1);
    ui->gameOverUI->SetActive(true);
    // The settings page is opened on purpose, so that finding it hidden below proves something.
    ui->settingpage->SetActive(true);
    ui->DisableGameOverUI();
    for (GameObject* panel : {ui->gameOverUI.get(), ui->HomeScreenUI.get(), ui->reviveUI.get(), ui->gameplayUI.get(),
                              ui->settingpage.get()})
        EXPECT_FALSE(Shown(panel)) << panel->name;
    // 177 of the 180 frames in three seconds; the next six go past the end.
    RunSeconds(2.95f);
    EXPECT_FALSE(Shown(ui->gameOverUI));
    RunSeconds(0.1f);
    EXPECT_TRUE(Shown(ui->gameOverUI));
}

// ------------------------------------------------------------------ HUD

TEST_F(UIManagerKnifeTest, KnifeIconsShowTheKnivesStillToThrowLast) {
    const Color off = Color::black(), on = Color::white();
    struct Case {
        int count;
        std::vector<Color> colours;
    };
    // Spent knives darken from the front. With three icons and a count of 1, indexes 0 and 1 take
    // the off colour and index 2 the on colour; a count of 0 leaves all three off.
    for (const Case& c : {Case{3, {on, on, on}}, Case{1, {off, off, on}}, Case{0, {off, off, off}}}) {
        SCOPED_TRACE(c.count);
        ui->UpdateKnifesImg(c.count, off, on);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ui->knifeCountUI->GetChild(i)->gameObject()->GetComponent<Image>()->color, c.colours[i]) << i;
    }
}

TEST_F(UIManagerKnifeTest, BossBannerAlwaysReadsBossFight) {
    ui->SetBossName("Sir Carrot");
    EXPECT_EQ(ui->bossNameTxt->text, "BOSS FIGHT");
}

// ------------------------------------------------------------------ per-frame work

TEST_F(UIManagerKnifeTest, LabelsAndSoundSwitchFollowTheServicesEveryFrame) {
    RunFrames(1);
    coins->AddCoins(7);
    // The labels are refreshed by the manager's per-frame work, so a change in a service needs one
    // more frame to be seen.
    RunFrames(1);
    for (Text* label : {ui->coinsTxt.get(), ui->coinsTxt1.get(), ui->coinsTxt2.get()}) EXPECT_EQ(label->text, "7");
    EXPECT_TRUE(Shown(ui->soundOnBtn));
    EXPECT_FALSE(Shown(ui->soundOffBtn));
    ui->ToggleSound();
    RunFrames(1);
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_FALSE(Shown(ui->soundOnBtn));
    EXPECT_TRUE(Shown(ui->soundOffBtn));
    // Compared with the value before the press, so the test does not depend on how the music
    // setting starts out.
    const bool musicOff = sound->IsMusicOff();
    ui->ToggleMusic();
    EXPECT_NE(sound->IsMusicOff(), musicOff);
}

// The wallet may go below zero; such a balance is shown like any other.
TEST_F(UIManagerKnifeTest, CoinLabelsShowANegativeBalance) {
    // Set before the first frame, so the wallet opens with this balance.
    coins->initialCoins = -1;
    RunFrames(1);
    for (Text* label : {ui->coinsTxt.get(), ui->coinsTxt1.get(), ui->coinsTxt2.get()}) EXPECT_EQ(label->text, "-1");
}

TEST_F(UIManagerKnifeTest, GiftCaptionShowsTheCountdownWithoutDays) {
    struct Case {
        std::chrono::seconds wait;
        const char* caption;
        bool interactable;
    };
    // Parts are written without leading zeros, as in 1:0:30. A wait of 27 hours is one day and
    // three hours; the day is dropped and 3:0:0 remains. A wait of zero makes the gift available
    // and the button usable.
    const Case cases[] = {
        {0s, "Grap\nGift", true},
        {1h + 30s, "Wait for\n1:0:30", false},
        {2h + 5min + 9s, "Wait for\n2:5:9", false},
        {27h, "Wait for\n3:0:0", false},
    };
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        gifts->rewardHours = 0;
        gifts->rewardMinutes = 0;
        // The whole wait goes into the seconds field, for example 3630 for 1 h 30 s, while hours
        // and minutes are zero so that nothing is added to it.
        gifts->rewardSeconds = static_cast<int>(c.wait.count());
        gifts->ResetNextRewardTime();
        RunFrames(1);
        EXPECT_EQ(ui->dailyRewardText->text, c.caption);
        EXPECT_EQ(ui->dailyRewardBtn->interactable, c.interactable);
    }
}

TEST_F(UIManagerKnifeTest, RaysTurnClockwiseAtSixtyDegreesASecond) {
    RunFrames(1);
    RunSeconds(1);
    // Turning clockwise lowers z, and -60 degrees reads back as 300. One frame is worth one
    // degree, so the tolerance also covers the extra frame run at the start.
    EXPECT_NEAR(ui->raysObject->localEulerAngles().z, 300.0f, 1.5f);
    EXPECT_NEAR(ui->raysObject1->localEulerAngles().z, 300.0f, 1.5f);
}

// ------------------------------------------------------------------ buttons

TEST_F(UIManagerKnifeTest, RestartReloadsAfterItsDelayAndKeepsPlayingStraightAway) {
    manager->RestartTrue();
    // A value other than 0 makes the reset by the button visible.
    GameManagerKnife::paggingCount = 4;
    RunFrames(1);
    ui->RestartBtn(0.3f);
    EXPECT_EQ(GameManagerKnife::paggingCount, 0);
    // The delay of 0.3 s is 18 frames: nothing has loaded after 15, and the load is there after
    // 21.
    RunSeconds(0.25f);
    EXPECT_TRUE(loads.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(loads, std::vector<std::string>{playScene});
    EXPECT_TRUE(GameManagerKnife::IsRestart());
}

TEST_F(UIManagerKnifeTest, HomeSwitchesScreensWithoutAReload) {
    manager->RestartTrue();
    GameManagerKnife::paggingCount = 4;
    RunFrames(1);
    ui->gameOverUI->SetActive(true);
    ui->reviveUI->SetActive(true);
    ui->HomeBtn();
    EXPECT_EQ(GameManagerKnife::paggingCount, 0);
    EXPECT_TRUE(Shown(ui->HomeScreenUI));
    for (GameObject* panel : {ui->gameOverUI.get(), ui->gameplayUI.get(), ui->reviveUI.get()})
        EXPECT_FALSE(Shown(panel));
    // Twice the half second that BackTo_HomePage takes to reload, so a delayed load would have
    // shown up.
    RunSeconds(1);
    EXPECT_TRUE(loads.empty());
    // The restart choice survives this button, whereas BackTo_HomePage clears it.
    EXPECT_TRUE(GameManagerKnife::IsRestart());
}

TEST_F(UIManagerKnifeTest, BackToHomeReloadsOntoTheHomeScreen) {
    manager->RestartTrue();
    RunFrames(1);
    ui->BackTo_HomePage();
    // Cleared at once, before the reload half a second later, so that the reloaded scene opens on
    // the home screen.
    EXPECT_FALSE(GameManagerKnife::IsRestart());
    EXPECT_TRUE(Shown(ui->HomeScreenUI));
    EXPECT_FALSE(Shown(ui->gameplayUI));
    RunSeconds(0.45f);
    EXPECT_TRUE(loads.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(loads, std::vector<std::string>{playScene});
}

TEST_F(UIManagerKnifeTest, ShopButtonResetsTheStageBeforeLoadingTheShop) {
    RunFrames(1);
    progress->AddState(5);
    ui->CharacterBtn();
    // Checked without running a frame: the stage is already reset when the press returns, while
    // the shop loads only about 0.2 s later.
    EXPECT_EQ(progress->CurrentState(), 0);
    RunSeconds(0.15f);
    EXPECT_TRUE(loads.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(loads, std::vector<std::string>{"Character"});
}

TEST_F(UIManagerKnifeTest, SettingsPageToggles) {
    RunFrames(1);
    ui->settingpage->SetActive(false);
    ui->SettingBtn();
    EXPECT_TRUE(Shown(ui->settingpage));
    ui->SettingBtn();
    EXPECT_FALSE(Shown(ui->settingpage));
    // A third press opens the page again, so that BackBtn has something to close.
    ui->SettingBtn();
    ui->homepage->SetActive(false);
    ui->BackBtn();
    EXPECT_TRUE(Shown(ui->homepage));
    EXPECT_FALSE(Shown(ui->settingpage));
}

// The gift restarts the timer, sends the coins flying, hides every panel and reloads onto
// the home screen 4 s after the press with the stage progress reset.
TEST_F(UIManagerKnifeTest, TakingTheGiftPaysItAndReloadsOntoTheHomeScreen) {
    manager->RestartTrue();
    // Equal limits take the chance out of the reward: it is always 5 coins.
    gifts->minRewardValue = gifts->maxRewardValue = 5;
    RunFrames(1);
    progress->AddState(3);
    ASSERT_TRUE(ui->dailyRewardBtn->interactable);
    ui->DailyRewardBtn();
    // An exact comparison works because the clock stands still.
    EXPECT_EQ(gifts->TimeUntilNextReward(), DailyRewardManager::TimeSpan{2h});
    for (GameObject* panel : {ui->gameOverUI.get(), ui->HomeScreenUI.get(), ui->reviveUI.get(), ui->gameplayUI.get(),
                              ui->settingpage.get()})
        EXPECT_FALSE(Shown(panel)) << panel->name;
    RunSeconds(1);
    EXPECT_EQ(coins->Coins(), 5);
    EXPECT_FALSE(ui->dailyRewardBtn->interactable);
    // This brings the total to 3.95 s, just short of the reload. The stage and the restart choice
    // are already reset by then, so the scene that loads next finds them that way.
    RunSeconds(2.95f);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(progress->CurrentState(), 0);
    EXPECT_FALSE(GameManagerKnife::IsRestart());
    RunSeconds(0.1f);
    EXPECT_EQ(loads, std::vector<std::string>{playScene});
}

TEST_F(UIManagerKnifeTest, ExitDialogQuitsOrClosesAndUnlocksThrowing) {
    RunFrames(1);
    // Throwing starts out locked, so the test can see that answering No releases it.
    manager->disableTouch = true;
    ui->Exit_No();
    EXPECT_EQ(Playing(ui->exitPopUp), "ExitPanelClose");
    EXPECT_FALSE(manager->disableTouch);
    // Read before Exit_Yes is called, since after that a quit is expected.
    EXPECT_FALSE(engine->QuitRequested());
    ui->Exit_Yes();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(UIManagerKnifeTest, FreeCoinPanelOpensAndCloses) {
    RunFrames(1);
    ui->FreeCoinFirstTime();
    EXPECT_TRUE(Shown(ui->FreeCoinPanel));
    EXPECT_EQ(Playing(ui->FreeCoinPanel), "FreeCoinPanelOpen");
    ui->FreeCoinFirstTimeClose();
    EXPECT_EQ(Playing(ui->FreeCoinPanel), "FreeCoinPanelClose");
    // As with the no-internet panel, the close call starts a tween and leaves the panel active.
    EXPECT_TRUE(Shown(ui->FreeCoinPanel));
}

TEST_F(UIManagerKnifeTest, ButtonSoundPlaysTheButtonClip) {
    RunFrames(1);
    // Drops any plays recorded so far, so the single one counted below comes from the press.
    audio->ClearRecord();
    ui->PlayButtonSound();
    RunFrames(1);
    ASSERT_EQ(audio->Record().size(), 1u);
}

TEST_F(UIManagerKnifeTest, AnimationResetMovesTheBottomRowDownAndShrinksPlay) {
    RunFrames(1);
    ui->ResetAnimationPosition();
    const float xs[] = {-2.0f, 0.0f, 3.0f};
    for (size_t i = 0; i < ui->bottomBtns.size(); ++i) {
        // Each button keeps its own x and only y changes, from 4 to -180.
        EXPECT_FLOAT_EQ(ui->bottomBtns[i]->position().x, xs[i]);
        EXPECT_FLOAT_EQ(ui->bottomBtns[i]->position().y, -180.0f);
    }
    EXPECT_EQ(ui->playBtn->transform()->localScale(), Vector3::zero());
}

TEST_F(UIManagerKnifeTest, OnlyTheFirstScreenManagerRegisters) {
    // No frame is run in this test: registration has to happen while the component is being added.
    UIManagerKnife* second = GameObject::Create("Second")->AddComponent<UIManagerKnife>();
    EXPECT_EQ(UIManagerKnife::Instance(), ui);
    // Frees the place at once, and ui must not be dereferenced afterwards. The second manager does
    // not move up into the gap, so there is no instance until a third one is created.
    Object::DestroyImmediate(ui->gameObject());
    EXPECT_EQ(UIManagerKnife::Instance(), nullptr);
    UIManagerKnife* third = GameObject::Create("Third")->AddComponent<UIManagerKnife>();
    EXPECT_EQ(UIManagerKnife::Instance(), third);
    EXPECT_NE(second, third);
}

}  // namespace
