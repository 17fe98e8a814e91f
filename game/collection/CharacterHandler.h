#pragma once
#include <memory>

#include "engine/core/Core.h"

class CharacterInfo;
class GridLayout;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
struct Sprite;

// The knife shop screen of the "Character" scene: fills the grid with one copy of every
// catalogue entry, shows the current knife large in two previews, buys a locked knife with
// coins, selects an unlocked one, and opens the not-enough-coins, coin-reward and no-internet
// popups. Every field except `selectedCharInfo` and `rotateflg` is set by the scene builder.
//
// Named tween events the scene must give (a TweenEvents on the popup):
//   notEnoghCoinPopUp  "NotEnoughAppleOpen", "NotEnoughAppleClose"
//   rewardCoinPopUp    "FreeCoinPanelOpen", "FreeCoinPanelClose"
//   NoInternetPanel    "NoInternetPanelOpen", "NoInternetPanelClose"
class CharacterHandler : public Behaviour {
public:
    // The live shop screen; a newer one registers only once the older is gone.
    static CharacterHandler* Instance() { return instance.get(); }
    // Coins paid by ReviveSuccess_and_Add_Extra_capsule.
    static constexpr int freeCoinReward = 100;

    Color lockedColor = Color::black();    // preview tint of a locked knife
    Color unlockedColor = Color::white();  // preview tint of an unlocked knife
    Ref<SpriteRenderer> selectedKnife;     // large preview in the world
    Ref<Image> selectedKnifeMy;            // preview in the interface
    Ref<ParticleSystem> unlockedParticle;  // its object is hidden except while it plays
    Ref<GridLayout> contentGrid;           // parent of the entry copies
    Ref<Text> totalCoinTxt;
    Ref<Text> characterPriceTxt;
    Ref<GameObject> characterPriceUI;
    Ref<GameObject> unlockBtn;
    Ref<Text> buyText;                    // "BUY" or "Select"
    Ref<CharacterInfo> selectedCharInfo;  // the current entry, set by the code
    Ref<GameObject> watchVideoBtn;
    Ref<GameObject> rewardCoinPopUp;
    Ref<GameObject> notEnoghCoinPopUp;  // "Enogh": the shop's published field name, kept letter for letter
    Ref<GameObject> NoInternetPanel;
    Ref<GameObject> raysObject;  // turns behind the preview
    float rotateflg = 0;         // running turn axis of the rays; only its sign matters

    // Makes `charInfor` the current entry and shows `sp` in both previews; an unlocked knife
    // is selected at once, a locked one shows its price and "BUY".
    void SetSelectedKnife(std::shared_ptr<Sprite> sp, CharacterInfo* charInfor);
    // Buys (if needed) and selects the current knife; too few coins open the popup.
    void UnlockBtn();
    // Stores the current entry as the knife that is thrown.
    void SelectBtn();
    // Back to the play scene.
    void BackBtn();
    void PlayButtonSound();
    void OpenNotEnoughApple();
    void CloseNotEnoughApple();
    void OpenCoinRewardedPopUp();
    void CloseCoinRewardedPopUp();
    void CloseNoInternetPopUp();
    // Offline: the no-internet popup. Online there is no video to show, so nothing happens.
    void watchVideoForFreeCoin();
    // Pays the fixed free-coin reward and shows it.
    void ReviveSuccess_and_Add_Extra_capsule();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static Ref<CharacterHandler> instance;
    static const bool staticsRegistered;

    void FillGrid();
    void ShowInPreviews(const std::shared_ptr<Sprite>& sp);
    void TintPreviews(Color tint);
    void ShowTotalCoins();
    Routine PlayUnlockedParticle();
};
