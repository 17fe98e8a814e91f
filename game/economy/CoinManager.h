#pragma once
#include <string>

#include "engine/core/Core.h"

namespace knifeByFernhollow {

// The player's coin balance for the whole run, kept under "knife_COINS". Every change
// updates the balance, writes the store (not forced to disk) and raises CoinsUpdated, in
// that order. Lives on a scene object that survives scene loads; duplicates remove
// themselves at once.
class CoinManager : public Behaviour {
public:
    static CoinManager* Instance() { return instance.get(); }
    // Raised after every change with the new balance.
    static Event<int> CoinsUpdated;

    // Balance used while nothing is stored yet (scene setting).
    int initialCoins = 0;

    int Coins() const { return currentCoins; }

    // Any amount is accepted; the balance saturates at the int range instead of wrapping.
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    // Reloads the balance from the store (initialCoins when absent); writes and raises nothing.
    void ResetCoins();
    // The stored balance, 0 when absent.
    int GetTotalCoins() const;

    // A gift of `amount` coins is on its way, paid coin by coin by its flight. The balance it
    // leads to is stored under "knife_GIFT_COINS_DUE" (not forced to disk: the caller stores it
    // with the gift's timer in one save) and cleared once the balance reaches it; a run that
    // ends before then has the rest paid at the next start.
    void OweGift(int amount);

    void Awake() override;
    void Start() override;

private:
    static inline const std::string PPK_COINS = "knife_COINS";
    static inline const std::string PPK_GIFT_COINS_DUE = "knife_GIFT_COINS_DUE";
    static Ref<CoinManager> instance;

    void ChangeBalance(long long delta);
    void PayUnfinishedGift();
    void SettleGiftOnceReached();

    int currentCoins = 0;
};

}  // namespace knifeByFernhollow
