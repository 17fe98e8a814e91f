/*
 * Ties one shop entry to its stored unlock flag and to the wallet: Awake turns the name into the
 * storage key, Start finds the picture and shows the state, and a click passes the entry to the
 * shop screen. Awake must run before any unlock test, because the key is the upper-cased name.
 */
#include "game/collection/CharacterInfo.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/UnicodeUpperCase.h"
#include "game/economy/CoinManager.h"

void CharacterInfo::Awake() { characterName = UnlockKey(characterName); }

std::string CharacterInfo::UnlockKey(const std::string& name) { return UnicodeUpperCase::Of(name); }

void CharacterInfo::Start() {
    charHandler = FindObjectOfType<CharacterHandler>();
    Transform* pictureHolder = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    // An entry with no child or no image keeps a null picture, which the later uses test for.
    knifeImg = pictureHolder ? pictureHolder->gameObject()->GetComponent<Image>() : nullptr;
    UpdateKnifeImg();
    if (txt) txt->text = std::to_string(characterPrice);
    if (IsUnlocked()) ShowUnlocked();
}

bool CharacterInfo::IsUnlocked() const { return isFree || PlayerPrefs::GetInt(characterName, 0) == 1; }

bool CharacterInfo::Unlock() {
    if (IsUnlocked()) return true;
    auto* wallet = knifeByFernhollow::CoinManager::Instance();
    // Checked before anything is written, so a refused purchase changes neither flag nor balance.
    // With 50 coins a price of 50 passes and leaves 0.
    if (wallet->Coins() < characterPrice) return false;
    PlayerPrefs::SetInt(characterName, 1);
    PlayerPrefs::Save();
    wallet->RemoveCoins(characterPrice);
    ShowUnlocked();
    return true;
}

void CharacterInfo::UpdateKnifeImg() {
    if (knifeImg) knifeImg->color = IsUnlocked() ? Color::white() : Color::black();
}

void CharacterInfo::HandleOnClick() {
    if (charHandler) charHandler->SetSelectedKnife(knifeImg ? knifeImg->sprite : nullptr, this);
}

void CharacterInfo::ShowUnlocked() {
    if (txt) txt->text = "Unlocked";
    if (appleimage) appleimage->SetActive(false);
}
