#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/flow/GameState.h"

class AudioSource;
class Button;
class CharacterInfo;
class Image;
class RawImage;
class Text;

// The screen manager of one load of the play scene: the home screen, the in-game HUD, the
// continue offer with its countdown, the game-over screen and the fade curtain. It follows
// the game manager's state changes on its own, polls the services every frame for the coin
// labels, the gift button and the sound switch, and carries the handlers the scene's buttons
// call. Every field is set by the scene builder; panels are shown and hidden by their
// active flag.
//
// Named tween events the scene must give (a TweenEvents on the panel):
//   NoInternetPanel  "NoInternetPanelOpen", "NoInternetPanelClose"
//   FreeCoinPanel    "FreeCoinPanelOpen", "FreeCoinPanelClose"
//   exitPopUp        "ExitPanelClose"
class UIManagerKnife : public Behaviour {
public:
    // The registered screen manager; a newer one registers only once the older is gone.
    static UIManagerKnife* Instance() { return instance.get(); }

    Ref<GameObject> gameplayUI;  // the in-game HUD group
    Ref<GameObject> stateUI;     // stage label group, normal stages only
    Ref<Text> stateTxt;
    Ref<Text> stateTxt1;     // the game manager writes "BOSS FIGHT" here for bosses
    Ref<GameObject> coinUI;  // HUD coin group, normal stages only
    Ref<Text> coinsTxt;
    Ref<Text> coinsTxt1;
    Ref<Text> coinsTxt2;
    Ref<GameObject> bossFightUI;    // boss banner
    Ref<GameObject> RaysbossFight;  // rays behind the boss banner
    Ref<Text> bossNameTxt;
    Ref<Transform> knifeCountUI;  // parent of the knife icons, each child with an Image
    Ref<Image> gameplayPanel;     // full-screen curtain whose alpha fades
    Ref<GameObject> reviveUI;     // continue panel
    Ref<Image> reviveCoverImg;    // countdown ring, drawn by fill amount
    Ref<GameObject> HomeScreenUI;
    Ref<GameObject> gameOverUI;
    Ref<Text> gameNameTxt;
    Ref<Text> highestStateTxt;
    Ref<RawImage> shareImage;
    Ref<Button> dailyRewardBtn;
    Ref<Text> dailyRewardText;
    Ref<GameObject> playBtn;
    Ref<GameObject> restartBtn;
    Ref<GameObject> shareBtn;
    Ref<GameObject> soundOnBtn;
    Ref<GameObject> soundOffBtn;
    Ref<GameObject> homepage;
    Ref<GameObject> settingpage;
    std::vector<Ref<Transform>> bottomBtns;
    Ref<Image> knifeImg;  // picture of the selected knife
    Ref<Transform> raysObject;
    Ref<Transform> raysObject1;
    Ref<GameObject> FreeCoinPanel;
    Ref<GameObject> exitPopUp;
    Ref<CharacterInfo> selectedCharInfo;  // found at start
    Ref<GameObject> NoInternetPanel;
    float rotateflg = 0;  // running turn axis of the rays; only its sign matters
    Ref<Text> txtTimer;   // countdown number of the continue panel
    Ref<AudioSource> countDownAudio;
    // The continue panel's buttons that take the offer (CONTINUE): they answer
    // only while the offer stands, and look disabled once the game-over path has begun.
    std::vector<Ref<Button>> reviveOfferButtons;

    // The last `knifeCount` icons show `enableColor` (knives still to throw), the earlier
    // ones `disableColor`. `knifeCount` lies between 0 and the number of icons.
    void UpdateKnifesImg(int knifeCount, Color disableColor, Color enableColor);
    // The banner always reads "BOSS FIGHT"; the name is not shown.
    void SetBossName(std::string name);

    // --- continue panel and game-over screen buttons
    void ReviveBtn();
    void CloseNoInternetPopUp();
    void ReviveSuccessful_And_Level_NotFailed();
    void NoThanksBtn_Clicked();
    void SkipBtn();
    void EnableNoThanksButton() {}  // no action
    // Hides every panel for 3 s, then brings the game-over screen back.
    void DisableGameOverUI();

    // --- home screen and game-over screen buttons
    void PlayBtn();
    // Reloads the play scene after `delay`; after a game over it starts without the Play button.
    void RestartBtn(float delay);
    // Back to the home screen without a reload.
    void HomeBtn();
    // Reloads the play scene onto the home screen.
    void BackTo_HomePage();
    // Leaves for the knife shop; the stage progress starts again from 0.
    void CharacterBtn();
    void SettingBtn();
    void BackBtn();
    void ToggleSound();
    void ToggleMusic();
    // Takes the daily gift; the button is interactable only while a gift is due.
    void DailyRewardBtn();
    void Exit_Yes();
    void Exit_No();
    void FreeCoinFirstTime();
    void FreeCoinFirstTimeClose();
    void PlayButtonSound();
    // Puts the bottom buttons below the screen and shrinks Play, ready for their entry animation.
    void ResetAnimationPosition();
    // No action: sharing and rating are the share component's (ShareImage).
    void ShareBtn() {}
    void RateAppBtn() {}
    void FacebookBtn() {}
    void OpenRateUsPage() {}
    void CloseRateUsPage() {}
    // Called by the game manager as the gift's coins are set flying: hides every panel for
    // 3 s, then reloads the play scene onto the home screen with the stage progress reset.
    void DisableAllUI_GiftBtnClicked();

    // --- lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    static Ref<UIManagerKnife> instance;
    static const bool staticsRegistered;
    static constexpr float fadeTime = 1.0f;
    static constexpr float reviveSeconds = 5.0f;

    void GameManagerKnife_GameStateChanged(GameState obj);
    void ShowPlayingHud();
    void ShowBossHud();
    void ShowStageHud();

    Routine ShowGameOverUI(float delay);
    Routine ShowReviveUI(float delay);
    Routine ReviveCountDown();
    Routine FadingOutGameplayPanel();
    Routine FadingInGameplayPanel(float delay);
    Routine FadeCurtainTo(float alpha);
    Routine DisableAndEnableGameOverUI();
    Routine DisableAllUI_GiftBtnClickedCourutine();
    void HideAllPanels();
    void SetReviveOfferOpen(bool open);

    void ShowSelectedKnife();
    void ShowHomeScreen();
    void SwitchToHomeScreen();
    void UpdateMuteButtons();
    void UpdateCoinLabels();
    void UpdateDailyRewardButton();

    // What the polled labels show, so that their texts are rebuilt only when it changes.
    static constexpr std::int64_t nothingShown = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t giftDue = -1;
    std::optional<int> shownCoins;                 // any int is a balance, negative ones included
    std::int64_t shownGiftSeconds = nothingShown;  // whole seconds left; giftDue once due
};
