/*
 * Runs the screen where knives are browsed, bought and selected. Start fills the grid from the
 * catalogue and previews the current selection; after that SetSelectedKnife changes the shown
 * entry, and the unlock and select buttons act on selectedCharInfo, the state they share. The
 * wallet and the saved selection belong to CoinManager and CharacterManager, so the coin text has
 * to be refreshed here after each change. Popups open and close through named tween events.
 */
#include "game/collection/CharacterHandler.h"

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundManager.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/screens/TurningRays.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::SoundManager;

Ref<CharacterHandler> CharacterHandler::instance;
// The initializer is there for its side effect: it registers a callback that clears the static
// instance, which would otherwise outlive the scene objects.
const bool CharacterHandler::staticsRegistered = StaticState::Register([] { instance = nullptr; });

namespace {
// Opening shows the popup first, so its open animation is seen; closing only animates.
void OpenPopup(GameObject* popup, const std::string& openEvent) {
    popup->SetActive(true);
    popup->GetComponent<TweenEvents>()->Play(openEvent);
}
void PlayTween(GameObject* popup, const std::string& name) { popup->GetComponent<TweenEvents>()->Play(name); }
void PlayButtonClick() {
    SoundManager* sounds = SoundManager::Instance();
    sounds->PlaySound(sounds->button);
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void CharacterHandler::Awake() {
    // The first handler to wake keeps the slot; a later one does not replace it while the
    // reference is still set.
    if (!instance) instance = this;
}

void CharacterHandler::Start() {
    FillGrid();
    CharacterManager* catalogue = CharacterManager::Instance();
    // The cast below turns a negative index into a huge one, so at() rejects it just like an index
    // past the end.
    const int selected = catalogue->SelectedIndex();
    // The template's own entry, not its copy in the grid: the copies are numbered, it is not.
    selectedCharInfo = catalogue->characters.at(static_cast<size_t>(selected))->GetComponent<CharacterInfo>();
    ShowInPreviews(catalogue->PictureOf(selected));
    ShowTotalCoins();
    unlockedParticle->gameObject()->SetActive(false);
}

void CharacterHandler::FillGrid() {
    const auto& templates = CharacterManager::Instance()->characters;
    for (size_t i = 0; i < templates.size(); ++i) {
        GameObject* copy = Instantiate(templates[i].get(), contentGrid->transform());
        // The number is the entry's position in the catalogue. SelectBtn passes it to
        // SetSelectedIndex, and Start uses the selected index to look up the template, so the two
        // orders must stay the same.
        copy->GetComponent<CharacterInfo>()->characterSequenceNumber = static_cast<int>(i);
    }
}

void CharacterHandler::Update() { TurningRays::Turn(rotateflg, *raysObject->transform()); }

// ------------------------------------------------------------------ current knife

void CharacterHandler::SetSelectedKnife(std::shared_ptr<Sprite> sp, CharacterInfo* charInfor) {
    // Must be stored before the unlocked branch below, because SelectBtn takes the number to save
    // from selectedCharInfo, not from the argument. charInfor must not be null.
    selectedCharInfo = charInfor;
    ShowInPreviews(sp);
    characterPriceUI->SetActive(true);
    if (charInfor->IsUnlocked()) {
        TintPreviews(unlockedColor);
        characterPriceTxt->text = "";
        buyText->text = "Select";
        // Showing an unlocked knife also selects it at once, with the click sound; no further
        // press is needed.
        SelectBtn();
        return;
    }
    TintPreviews(lockedColor);
    characterPriceTxt->text = std::to_string(charInfor->characterPrice);
    buyText->text = "BUY";
    // A knife the wallet cannot pay leaves the button as it was: pressing it explains why.
    if (CoinManager::Instance()->Coins() >= charInfor->characterPrice) unlockBtn->SetActive(true);
}

void CharacterHandler::ShowInPreviews(const std::shared_ptr<Sprite>& sp) {
    selectedKnife->sprite = sp;
    selectedKnifeMy->sprite = sp;
}

void CharacterHandler::TintPreviews(Color tint) {
    selectedKnife->color = tint;
    selectedKnifeMy->color = tint;
}

void CharacterHandler::ShowTotalCoins() { totalCoinTxt->text = std::to_string(CoinManager::Instance()->Coins()); }

// ------------------------------------------------------------------ buttons

void CharacterHandler::UnlockBtn() {
    // Unlock() decides whether the purchase goes through. When it returns false, only the popup
    // opens: the previews, the selection and the coin text stay as they are.
    if (!selectedCharInfo->Unlock()) {
        OpenNotEnoughApple();
        return;
    }
    SoundManager* sounds = SoundManager::Instance();
    sounds->PlaySound(sounds->unlock);
    StartRoutine(PlayUnlockedParticle(), "PlayUnlockedParticle");
    // Both previews take the unlocked path: the knife is selected (with its click) by each.
    SetSelectedKnife(selectedKnife->sprite, selectedCharInfo.get());
    SetSelectedKnife(selectedKnifeMy->sprite, selectedCharInfo.get());
    selectedCharInfo->UpdateKnifeImg();
    // The text holds a copy of the amount and does not follow the wallet by itself, so it is read
    // again after the purchase.
    ShowTotalCoins();
}

void CharacterHandler::SelectBtn() {
    PlayButtonClick();
    CharacterManager::Instance()->SetSelectedIndex(selectedCharInfo->characterSequenceNumber);
}

void CharacterHandler::BackBtn() {
    PlayButtonClick();
    SceneManager::LoadScene("knifegame");
}

void CharacterHandler::PlayButtonSound() { PlayButtonClick(); }

void CharacterHandler::OpenNotEnoughApple() { OpenPopup(notEnoghCoinPopUp.get(), "NotEnoughAppleOpen"); }
void CharacterHandler::CloseNotEnoughApple() { PlayTween(notEnoghCoinPopUp.get(), "NotEnoughAppleClose"); }
void CharacterHandler::OpenCoinRewardedPopUp() { OpenPopup(rewardCoinPopUp.get(), "FreeCoinPanelOpen"); }
void CharacterHandler::CloseCoinRewardedPopUp() { PlayTween(rewardCoinPopUp.get(), "FreeCoinPanelClose"); }
void CharacterHandler::CloseNoInternetPopUp() { PlayTween(NoInternetPanel.get(), "NoInternetPanelClose"); }

void CharacterHandler::watchVideoForFreeCoin() {
    if (Device::InternetReachability() == NetworkReachability::NotReachable)
        OpenPopup(NoInternetPanel.get(), "NoInternetPanelOpen");
}

void CharacterHandler::ReviveSuccess_and_Add_Extra_capsule() {
    watchVideoBtn->SetActive(false);
    PlayTween(notEnoghCoinPopUp.get(), "NotEnoughAppleClose");
    // The reward is added before the text is refreshed, so the total already includes it when the
    // reward popup opens.
    CoinManager::Instance()->AddCoins(freeCoinReward);
    ShowTotalCoins();
    OpenCoinRewardedPopUp();
}

// ------------------------------------------------------------------ unlock effect

// Shown for the effect's start-lifetime multiplier in seconds, as the pooled effects are,
// then hidden again.
Routine CharacterHandler::PlayUnlockedParticle() {
    // A local reference is kept across the wait and tested again afterwards, since the effect may
    // be gone by the time the routine resumes, for instance after BackBtn has loaded another
    // scene.
    Ref<ParticleSystem> effect = unlockedParticle;
    // Start left this object inactive, so it is switched on before Play.
    effect->gameObject()->SetActive(true);
    effect->Play();
    // The multiplier is read once, as the wait begins: a value of 1.5 hides the effect about 1.5 s
    // later.
    co_await WaitForSeconds{effect->startLifetimeMultiplier};
    if (effect) effect->gameObject()->SetActive(false);
}
