/*
 * Finds an unlock by comparing two sets of locked keys, the one kept from the last look and one
 * read when the balance changes. A key missing from the newer set is the knife to celebrate.
 */
#include "game/fx/KnifeUnlockedFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/fx/Celebration.h"

using knifeByFernhollow::CoinManager;

void KnifeUnlockedFeedback::OnEnable() {
    // Taken afresh on each enable, so a knife unlocked while this was disabled is not celebrated
    // late.
    locked = LockedKnives();
    CoinManager::CoinsUpdated.Subscribe(this, &KnifeUnlockedFeedback::OnCoinsUpdated);
}

void KnifeUnlockedFeedback::OnDisable() {
    CoinManager::CoinsUpdated.Unsubscribe(this, &KnifeUnlockedFeedback::OnCoinsUpdated);
}

// An unlock stores its key before it charges, so the knife reads unlocked by now.
void KnifeUnlockedFeedback::OnCoinsUpdated(int) {
    const std::set<std::string> stillLocked = LockedKnives();
    for (const std::string& key : locked) {
        if (stillLocked.count(key) > 0) continue;
        const auto shown = names.find(key);
        // A key with no entry in names is shown as it is.
        if (newKnife) newKnife->Play(shown != names.end() ? shown->second : key);
        // One balance change plays at most one celebration, for the first such key in sorted
        // order.
        break;
    }
    // Without this the same key would count as newly unlocked at the next balance change.
    locked = stillLocked;
}

std::set<std::string> KnifeUnlockedFeedback::LockedKnives() {
    std::set<std::string> keys;
    const CharacterManager* catalogue = CharacterManager::Instance();
    if (!catalogue) return keys;
    for (const Ref<GameObject>& entry : catalogue->characters) {
        const auto* info = entry ? entry->GetComponent<CharacterInfo>() : nullptr;
        if (!info || info->isFree) continue;
        const std::string key = CharacterInfo::UnlockKey(info->characterName);
        if (PlayerPrefs::GetInt(key, 0) != 1) keys.insert(key);
    }
    return keys;
}
