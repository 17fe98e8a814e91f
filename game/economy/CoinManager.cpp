#include "game/economy/CoinManager.h"

#include "engine/core/RunLongInstance.h"

#include <algorithm>
#include <limits>

#include "engine/platform/PlayerPrefs.h"

namespace knifeByFernhollow {

Event<int> CoinManager::CoinsUpdated;
Ref<CoinManager> CoinManager::instance;

namespace {
const bool registered = StaticState::Register([] { CoinManager::CoinsUpdated.Clear(); });
}  // namespace

void CoinManager::Awake() { ClaimRunLongInstance(instance, this); }

void CoinManager::Start() { ResetCoins(); }

void CoinManager::AddCoins(int amount) { ChangeBalance(amount); }

void CoinManager::RemoveCoins(int amount) { ChangeBalance(-static_cast<long long>(amount)); }

void CoinManager::ResetCoins() { currentCoins = PlayerPrefs::GetInt(PPK_COINS, initialCoins); }

int CoinManager::GetTotalCoins() const { return PlayerPrefs::GetInt(PPK_COINS, 0); }

void CoinManager::ChangeBalance(long long delta) {
    // A wrapped balance would turn a rich player's coins negative; stop at the ends instead.
    const long long next = std::clamp(static_cast<long long>(currentCoins) + delta,
                                      static_cast<long long>(std::numeric_limits<int>::min()),
                                      static_cast<long long>(std::numeric_limits<int>::max()));
    currentCoins = static_cast<int>(next);
    PlayerPrefs::SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Invoke(currentCoins);
}

}  // namespace knifeByFernhollow
