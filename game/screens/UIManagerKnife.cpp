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
#include "game/audio/SoundManager.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/TurningRays.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::DailyRewardManager;
using knifeByFernhollow::SoundManager;
using knifeByFernhollow::StateManager;

Ref<UIManagerKnife> UIManagerKnife::instance;
const bool UIManagerKnife::staticsRegistered = StaticState::Register([] { instance = nullptr; });

namespace {
void Show(GameObject* panel) { panel->SetActive(true); }
void Hide(GameObject* panel) { panel->SetActive(false); }
void PlayTween(GameObject* panel, const std::string& name) { panel->GetComponent<TweenEvents>()->Play(name); }

// "Wait for" above H:M:S, each without leading zeros; whole days are not shown.
std::string GiftCountdownText(DailyRewardManager::TimeSpan left) {
    const auto hours = duration_cast<std::chrono::hours>(left).count() % 24;
    const auto minutes = duration_cast<std::chrono::minutes>(left).count() % 60;
    const auto seconds = duration_cast<std::chrono::seconds>(left).count() % 60;
    return "Wait for\n" + std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}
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

// The first screen of each load: the HUD when play starts by itself, else the home screen.
void UIManagerKnife::Start() {
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    ShowSelectedKnife();
    Hide(reviveUI);
    if (GameManagerKnife::IsRestart()) {
        Show(gameplayUI);
        Hide(gameOverUI);
        Hide(HomeScreenUI);
    } else {
        ShowHomeScreen();
    }
}

void UIManagerKnife::ShowSelectedKnife() {
    CharacterManager* catalogue = CharacterManager::Instance();
    const int selected = catalogue->SelectedIndex();
    selectedCharInfo = catalogue->characters.at(static_cast<size_t>(selected))->GetComponent<CharacterInfo>();
    knifeImg->sprite = catalogue->PictureOf(selected);
}

void UIManagerKnife::ShowHomeScreen() {
    Hide(gameplayUI);
    Hide(gameOverUI);
    Show(HomeScreenUI);
    Hide(shareImage->gameObject());
    Hide(highestStateTxt->gameObject());
    Hide(restartBtn);
    Hide(shareBtn);
    Show(playBtn);
}

// The services are polled rather than followed through their events.
void UIManagerKnife::Update() {
    UpdateMuteButtons();
    UpdateCoinLabels();
    UpdateDailyRewardButton();
    TurningRays::Turn(rotateflg, *raysObject, *raysObject1);
}

void UIManagerKnife::UpdateMuteButtons() {
    const bool muted = SoundManager::Instance()->IsMuted();
    soundOnBtn->SetActive(!muted);
    soundOffBtn->SetActive(muted);
}

void UIManagerKnife::UpdateCoinLabels() {
    const int coins = CoinManager::Instance()->Coins();
    if (coins == shownCoins) return;
    shownCoins = coins;
    const std::string label = std::to_string(coins);
    coinsTxt->text = label;
    coinsTxt1->text = label;
    coinsTxt2->text = label;
}

// One read of the stored gift moment per frame; the caption changes at most once a second.
void UIManagerKnife::UpdateDailyRewardButton() {
    const DailyRewardManager::TimeSpan left = DailyRewardManager::Instance()->TimeUntilNextReward();
    const bool due = left <= DailyRewardManager::TimeSpan::zero();
    dailyRewardBtn->interactable = due;
    const std::int64_t seconds = due ? giftDue : duration_cast<std::chrono::seconds>(left).count();
    if (seconds == shownGiftSeconds) return;
    shownGiftSeconds = seconds;
    // "Grap", not Grab: the caption as the game has always shown it, kept letter for letter.
    dailyRewardText->text = due ? "Grap\nGift" : GiftCountdownText(left);
}

// ------------------------------------------------------------------ game state

void UIManagerKnife::GameManagerKnife_GameStateChanged(GameState obj) {
    switch (obj) {
        case GameState::Prepare: break;
        case GameState::Playing: ShowPlayingHud(); break;
        case GameState::Revive: StartRoutine(ShowReviveUI(0.5f), "ShowReviveUI"); break;
        case GameState::GameOver:
            SetReviveOfferOpen(false);
            StartRoutine(ShowGameOverUI(0.5f), "ShowGameOverUI");
            break;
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
    SetReviveOfferOpen(GameManagerKnife::Instance()->GameState() == GameState::Revive);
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

// A run-out offer stays on screen until the game-over screen replaces it, half a second later.
void UIManagerKnife::SetReviveOfferOpen(bool open) {
    for (const Ref<Button>& button : reviveOfferButtons)
        if (button) button->interactable = open;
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

void UIManagerKnife::DisableGameOverUI() { StartRoutine(DisableAndEnableGameOverUI(), "DisableAndEnableGameOverUI"); }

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
    if (GameManagerKnife* game = GameManagerKnife::Instance()) game->PutAwayWaitingKnife();
}

// ------------------------------------------------------------------ HUD

void UIManagerKnife::UpdateKnifesImg(int knifeCount, Color disableColor, Color enableColor) {
    const int icons = knifeCountUI->childCount();
    const int used = icons - knifeCount;
    for (int i = 0; i < icons; ++i)
        knifeCountUI->GetChild(i)->gameObject()->GetComponent<Image>()->color = i < used ? disableColor : enableColor;
}

void UIManagerKnife::SetBossName(std::string /*name*/) { bossNameTxt->text = "BOSS FIGHT"; }

// ------------------------------------------------------------------ home screen buttons

void UIManagerKnife::PlayBtn() { GameManagerKnife::Instance()->PlayingGame(); }

void UIManagerKnife::RestartBtn(float delay) {
    GameManagerKnife::paggingCount = 0;
    GameManagerKnife::Instance()->LoadScene(SceneManager::GetActiveScene().name(), delay);
}

void UIManagerKnife::HomeBtn() {
    GameManagerKnife::paggingCount = 0;
    SwitchToHomeScreen();
}

void UIManagerKnife::BackTo_HomePage() {
    GameManagerKnife* manager = GameManagerKnife::Instance();
    manager->LoadScene(SceneManager::GetActiveScene().name(), 0.5f);
    GameManagerKnife::paggingCount = 0;
    SwitchToHomeScreen();
    manager->HomePageClick();
}

void UIManagerKnife::SwitchToHomeScreen() {
    Show(HomeScreenUI);
    Hide(gameOverUI);
    Hide(gameplayUI);
    Hide(reviveUI);
    if (GameManagerKnife* game = GameManagerKnife::Instance()) game->PutAwayWaitingKnife();
}

void UIManagerKnife::CharacterBtn() {
    GameManagerKnife::paggingCount = 0;
    StateManager::Instance()->ResetState();
    GameManagerKnife::Instance()->LoadScene("Character", 0.2f);
}

void UIManagerKnife::SettingBtn() { settingpage->SetActive(!settingpage->activeSelf()); }

void UIManagerKnife::BackBtn() {
    Show(homepage);
    Hide(settingpage);
}

void UIManagerKnife::ToggleSound() { SoundManager::Instance()->ToggleMute(); }

void UIManagerKnife::ToggleMusic() { SoundManager::Instance()->ToggleMusic(); }

// The timer restarts before the coins are handed over, so the gift cannot be taken twice.
void UIManagerKnife::DailyRewardBtn() {
    DailyRewardManager* gifts = DailyRewardManager::Instance();
    gifts->ResetNextRewardTime();
    GameManagerKnife::Instance()->CreateCoinsForReward(gifts->GetRandomReward(), 0.5f);
}

void UIManagerKnife::DisableAllUI_GiftBtnClicked() {
    StartRoutine(DisableAllUI_GiftBtnClickedCourutine(), "DisableAllUI_GiftBtnClickedCourutine");
}

// Only the flying coins stay on screen; the reload then opens on the home screen.
Routine UIManagerKnife::DisableAllUI_GiftBtnClickedCourutine() {
    HideAllPanels();
    co_await WaitForSeconds{3.0f};
    GameManagerKnife* manager = GameManagerKnife::Instance();
    manager->LoadScene(SceneManager::GetActiveScene().name(), 1.0f);
    GameManagerKnife::paggingCount = 0;
    StateManager::Instance()->ResetState();
    manager->HomePageClick();
}

void UIManagerKnife::Exit_Yes() { Device::Quit(); }

// Opening the dialog may have locked throwing; closing it always unlocks.
void UIManagerKnife::Exit_No() {
    PlayTween(exitPopUp, "ExitPanelClose");
    GameManagerKnife::Instance()->disableTouch = false;
}

void UIManagerKnife::FreeCoinFirstTime() {
    Show(FreeCoinPanel);
    PlayTween(FreeCoinPanel, "FreeCoinPanelOpen");
}

void UIManagerKnife::FreeCoinFirstTimeClose() { PlayTween(FreeCoinPanel, "FreeCoinPanelClose"); }

void UIManagerKnife::PlayButtonSound() {
    SoundManager* sounds = SoundManager::Instance();
    sounds->PlaySound(sounds->button, true, 1.0f);
}

void UIManagerKnife::ResetAnimationPosition() {
    for (const Ref<Transform>& button : bottomBtns) button->SetPosition({button->position().x, -180.0f, 0});
    playBtn->transform()->SetLocalScale({0, 0, 0});
}
