#include "game/screens/UIManagerKnife.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/collection/CharacterInfo.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"

using knifeByFernhollow::StateManager;

Ref<UIManagerKnife> UIManagerKnife::instance;
const bool UIManagerKnife::staticsRegistered = StaticState::Register([] { instance = nullptr; });

namespace {
void Show(GameObject* panel) { panel->SetActive(true); }
void Hide(GameObject* panel) { panel->SetActive(false); }
void PlayTween(GameObject* panel, const std::string& name) { panel->GetComponent<TweenEvents>()->Play(name); }
}  // namespace

// ------------------------------------------------------------------ lifecycle

void UIManagerKnife::Awake() {
    // The thrown knife's rays start inside its own collider and must not report it.
    Physics2D::SetQueriesStartInColliders(false);
    if (!instance) instance = this;
}

void UIManagerKnife::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &UIManagerKnife::GameManagerKnife_GameStateChanged);
}

void UIManagerKnife::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &UIManagerKnife::GameManagerKnife_GameStateChanged);
}

void UIManagerKnife::RemapRefs(const RefRemapper& r) {
    r(gameplayUI); r(stateUI); r(stateTxt); r(stateTxt1); r(coinUI);
    r(coinsTxt); r(coinsTxt1); r(coinsTxt2); r(bossFightUI); r(RaysbossFight);
    r(bossNameTxt); r(knifeCountUI); r(gameplayPanel); r(reviveUI); r(reviveCoverImg);
    r(HomeScreenUI); r(gameOverUI); r(gameNameTxt); r(highestStateTxt); r(shareImage);
    r(dailyRewardBtn); r(dailyRewardText); r(playBtn); r(restartBtn); r(shareBtn);
    r(soundOnBtn); r(soundOffBtn); r(homepage); r(settingpage); r(bottomBtns);
    r(knifeImg); r(raysObject); r(raysObject1); r(FreeCoinPanel); r(exitPopUp);
    r(selectedCharInfo); r(NoInternetPanel); r(txtTimer); r(countDownAudio);
}

// ------------------------------------------------------------------ game state

void UIManagerKnife::GameManagerKnife_GameStateChanged(GameState obj) {
    switch (obj) {
        case GameState::Prepare: break;
        case GameState::Playing: ShowPlayingHud(); break;
        case GameState::Revive: StartRoutine(ShowReviveUI(0.5f), "ShowReviveUI"); break;
        case GameState::GameOver: StartRoutine(ShowGameOverUI(0.5f), "ShowGameOverUI"); break;
        case GameState::FinishState: StartRoutine(FadingInGameplayPanel(1.5f), "FadingInGameplayPanel"); break;
    }
}

void UIManagerKnife::ShowPlayingHud() {
    Hide(gameOverUI);
    Hide(HomeScreenUI);
    Hide(reviveUI);
    Show(gameplayUI);
    if (GameManagerKnife::Instance()->IsBossState()) ShowBossHud();
    else ShowStageHud();
    StartRoutine(FadingOutGameplayPanel(), "FadingOutGameplayPanel");
}

// The stage labels keep what the boss stage's creation wrote into them.
void UIManagerKnife::ShowBossHud() {
    Hide(stateUI);
    Hide(coinUI);
    Show(bossFightUI);
    Show(RaysbossFight);
}

void UIManagerKnife::ShowStageHud() {
    Hide(bossFightUI);
    Hide(RaysbossFight);
    Show(coinUI);
    Show(stateUI);
    StateManager* progress = StateManager::Instance();
    if (progress->CurrentState() == 0) progress->AddState(1);
    const std::string label = "Stage " + std::to_string(progress->CurrentState());
    stateTxt->text = label;
    stateTxt1->text = label;
}

// ------------------------------------------------------------------ curtain

Routine UIManagerKnife::FadingOutGameplayPanel() {
    co_await StartRoutine(FadeCurtainTo(0.0f));
    Hide(gameplayPanel->gameObject());
}

Routine UIManagerKnife::FadingInGameplayPanel(float delay) {
    co_await WaitForSeconds{delay};
    co_await StartRoutine(FadeCurtainTo(1.0f));
    GameManagerKnife::Instance()->LoadScene(SceneManager::GetActiveScene().name(), 0);
}

// Shows the curtain and moves its alpha to `alpha` over the fade time; the first step runs
// at once, in the frame that started the fade.
Routine UIManagerKnife::FadeCurtainTo(float alpha) {
    Show(gameplayPanel->gameObject());
    const Color start = gameplayPanel->color;
    const Color end{start.r, start.g, start.b, alpha};
    for (float t = 0; t < fadeTime;) {
        t += Time::deltaTime();
        gameplayPanel->color = Color::Lerp(start, end, t / fadeTime);
        co_await NextFrame{};
    }
}

// ------------------------------------------------------------------ game over and continue

Routine UIManagerKnife::ShowGameOverUI(float delay) {
    co_await WaitForSeconds{delay};
    Hide(gameplayUI);
    Show(gameOverUI);
    Hide(gameNameTxt->gameObject());
    Show(highestStateTxt->gameObject());
    highestStateTxt->text = std::to_string(StateManager::Instance()->HighestState());
    Show(restartBtn);
    Show(dailyRewardBtn->gameObject());
    Show(shareImage->gameObject());
}

Routine UIManagerKnife::ShowReviveUI(float delay) {
    co_await WaitForSeconds{delay};
    Show(reviveUI);
    StartRoutine(ReviveCountDown(), "ReviveCountDown");
}

// Runs only while the continue panel is shown: hiding it by any means ends the countdown
// without a game over. The label rounds halves to even (the default floating-point rounding
// mode), so 4.5 reads 4 and 3.5 reads 4.
Routine UIManagerKnife::ReviveCountDown() {
    float remaining = reviveSeconds;
    countDownAudio->Play();
    while (remaining > 0) {
        if (!reviveUI->activeInHierarchy()) co_return;
        remaining -= Time::deltaTime();
        reviveCoverImg->SetFillAmount(remaining / reviveSeconds);
        const int shown = static_cast<int>(std::nearbyint(remaining));
        if (shown >= 0) txtTimer->text = std::to_string(shown);
        co_await NextFrame{};
    }
    GameManagerKnife::Instance()->GameOver();
    countDownAudio->Stop();
}

void UIManagerKnife::ReviveBtn() {
    if (Device::InternetReachability() != NetworkReachability::NotReachable) return;
    Show(NoInternetPanel);
    PlayTween(NoInternetPanel, "NoInternetPanelOpen");
}

void UIManagerKnife::CloseNoInternetPopUp() { PlayTween(NoInternetPanel, "NoInternetPanelClose"); }

void UIManagerKnife::ReviveSuccessful_And_Level_NotFailed() {
    countDownAudio->Stop();
    StopRoutine("ReviveCountDown");
    GameManagerKnife::Instance()->SetContinueGame();
    Hide(reviveUI);
}

// The countdown sound plays on; the countdown itself ends on its next step, the panel being hidden.
void UIManagerKnife::NoThanksBtn_Clicked() {
    Hide(reviveUI);
    GameManagerKnife::Instance()->GameOver();
}

void UIManagerKnife::SkipBtn() { NoThanksBtn_Clicked(); }

void UIManagerKnife::DisableGameOverUI() {
    StartRoutine(DisableAndEnableGameOverUI(), "DisableAndEnableGameOverUI");
}

Routine UIManagerKnife::DisableAndEnableGameOverUI() {
    HideAllPanels();
    co_await WaitForSeconds{3.0f};
    Show(gameOverUI);
}

void UIManagerKnife::HideAllPanels() {
    Hide(gameOverUI);
    Hide(HomeScreenUI);
    Hide(reviveUI);
    Hide(gameplayUI);
    Hide(settingpage);
}

// ------------------------------------------------------------------ HUD

void UIManagerKnife::UpdateKnifesImg(int knifeCount, Color disableColor, Color enableColor) {
    const int icons = knifeCountUI->childCount();
    const int used = icons - knifeCount;
    for (int i = 0; i < icons; ++i)
        knifeCountUI->GetChild(i)->gameObject()->GetComponent<Image>()->color = i < used ? disableColor : enableColor;
}

void UIManagerKnife::SetBossName(std::string /*name*/) { bossNameTxt->text = "BOSS FIGHT"; }
