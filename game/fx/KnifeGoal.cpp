/*
 * Picks the cheapest locked knife in one pass over the catalogue and sets the coin balance beside
 * its price. Nothing is kept between calls, so a goal is a snapshot and must be asked for again
 * after a purchase.
 */
#include "game/fx/KnifeGoal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"

using knifeByFernhollow::CoinManager;

namespace {
// The catalogue's templates are never woken, so their names are not upper-cased yet: the key
// is made here as an entry makes it.
bool Unlocked(const CharacterInfo& entry) {
    // A key never stored reads as 0, which is locked.
    return entry.isFree || PlayerPrefs::GetInt(CharacterInfo::UnlockKey(entry.characterName), 0) == 1;
}

// The picture comes from the Image on the entry's first child; without one the goal still stands,
// with a null picture.
std::shared_ptr<Sprite> PictureOf(const GameObject& entry) {
    if (entry.transform()->childCount() == 0) return nullptr;
    const auto* image = entry.transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    return image ? image->sprite : nullptr;
}
}  // namespace

float KnifeGoal::fraction() const {
    // A price of 0 must not reach the division. Otherwise 45 coins against 80 give 0.5625, and 100
    // against 80 are held at 1.
    if (complete() || price <= 0) return 1;
    return std::clamp(static_cast<float>(coins) / static_cast<float>(price), 0.0f, 1.0f);
}

KnifeGoal KnifeGoal::Next() {
    KnifeGoal goal;
    if (const CoinManager* wallet = CoinManager::Instance()) goal.coins = wallet->Coins();
    const CharacterManager* catalogue = CharacterManager::Instance();
    if (!catalogue) return goal;
    const auto& entries = catalogue->characters;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        const auto* entry = entries[i]->GetComponent<CharacterInfo>();
        if (!entry || Unlocked(*entry)) continue;
        // The first locked entry is taken whatever its price, since goal.price is still 0 then.
        // Prices of 80, 50 and 50 end at index 1.
        if (!goal.complete() && entry->characterPrice >= goal.price) continue;
        goal.index = static_cast<int>(i);
        goal.price = entry->characterPrice;
        goal.picture = PictureOf(*entries[i]);
    }
    return goal;
}
