#include "game/economy/CoinManager.h"

#include "engine/core/RunLongInstance.h"

#include <algorithm>
#include <limits>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace knifeByFernhollow {

Event<int> CoinManager::CoinsUpdated;
Ref<CoinManager> CoinManager::instance;

namespace {
const bool registered = StaticState::Register([] { CoinManager::CoinsUpdated.Clear(); });
}  // namespace

void CoinManager::Awake() { ClaimRunLongInstance(instance, this); }

void CoinManager::Start() {
    ResetCoins();
    PayUnfinishedGift();
}

void CoinManager::AddCoins(int amount) { ChangeBalance(amount); }

void CoinManager::RemoveCoins(int amount) { ChangeBalance(-static_cast<long long>(amount)); }

// Spending is checked against the balance, so no play stores a negative one: such a value
// was put there from outside. It reads as 0 and stays stored until the next real change.
void CoinManager::ResetCoins() {
    const int stored = PlayerPrefs::GetInt(PPK_COINS, initialCoins);
    if (stored >= 0 || !PlayerPrefs::HasKey(PPK_COINS)) {
        currentCoins = stored;
        return;
    }
    Log::Warning("stored " + PPK_COINS + " " + std::to_string(stored) + " is below 0; starting from 0 coins");
    currentCoins = 0;
}

int CoinManager::GetTotalCoins() const { return PlayerPrefs::GetInt(PPK_COINS, 0); }

void CoinManager::OweGift(int amount) {
    if (amount <= 0) return;
    const long long due = std::min(static_cast<long long>(currentCoins) + amount,
                                   static_cast<long long>(std::numeric_limits<int>::max()));
    PlayerPrefs::SetInt(PPK_GIFT_COINS_DUE, static_cast<int>(due));
}

// The coins of a gift whose flight the last run did not see to its end (a kill, a closed tab).
void CoinManager::PayUnfinishedGift() {
    if (!PlayerPrefs::HasKey(PPK_GIFT_COINS_DUE)) return;
    const int due = PlayerPrefs::GetInt(PPK_GIFT_COINS_DUE, currentCoins);
    if (due > currentCoins) {
        Log::Info("paying the " + std::to_string(due - currentCoins) + " coins of a gift the last run did not finish");
        AddCoins(due - currentCoins);
    }
    PlayerPrefs::DeleteKey(PPK_GIFT_COINS_DUE);
}

void CoinManager::SettleGiftOnceReached() {
    if (PlayerPrefs::HasKey(PPK_GIFT_COINS_DUE) && currentCoins >= PlayerPrefs::GetInt(PPK_GIFT_COINS_DUE, 0))
        PlayerPrefs::DeleteKey(PPK_GIFT_COINS_DUE);
}

void CoinManager::ChangeBalance(long long delta) {
    // A wrapped balance would turn a rich player's coins negative; stop at the ends instead.
    const long long next = std::clamp(static_cast<long long>(currentCoins) + delta,
                                      static_cast<long long>(std::numeric_limits<int>::min()),
                                      static_cast<long long>(std::numeric_limits<int>::max()));
    currentCoins = static_cast<int>(next);
    PlayerPrefs::SetInt(PPK_COINS, currentCoins);
    SettleGiftOnceReached();
    CoinsUpdated.Invoke(currentCoins);
}

}  // namespace knifeByFernhollow
