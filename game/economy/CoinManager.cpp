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

// Taken as stored, below 0 included: the wallet checks nothing, its spending callers do.
void CoinManager::ResetCoins() { currentCoins = PlayerPrefs::GetInt(PPK_COINS, initialCoins); }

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
