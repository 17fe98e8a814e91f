/*
 * Holds the knife templates and translates between them and a stored index. The range is checked
 * when the index is read, not when it is written, so callers of SelectedIndex get a usable entry
 * as long as the catalogue is not empty.
 */
#include "game/collection/CharacterManager.h"

#include "engine/core/RunLongInstance.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

Ref<CharacterManager> CharacterManager::instance;

void CharacterManager::Awake() { ClaimRunLongInstance(instance, this); }

int CharacterManager::SelectedIndex() {
    const int stored = PlayerPrefs::GetInt(Selected_Character_Key, 0);
    if (stored >= 0 && stored < static_cast<int>(characters.size())) return stored;
    // The selection is read from the store at every call, so without this flag a bad value would
    // log the same warning each time.
    if (!warnedAboutSelection) {
        warnedAboutSelection = true;
        Log::Warning("stored knife selection " + std::to_string(stored) + " is outside the catalogue of " +
                     std::to_string(characters.size()) + " knives; using the first knife");
    }
    return 0;
}

void CharacterManager::SetSelectedIndex(int index) {
    PlayerPrefs::SetInt(Selected_Character_Key, index);
    PlayerPrefs::Save();
}

std::shared_ptr<Sprite> CharacterManager::PictureOf(int index) const {
    if (index < 0 || index >= static_cast<int>(characters.size())) return nullptr;
    GameObject* entry = characters[static_cast<size_t>(index)].get();
    // Tested before GetChild(0), which needs a first child to return.
    if (!entry || entry->transform()->childCount() == 0) return nullptr;
    Image* picture = entry->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    return picture ? picture->sprite : nullptr;
}
