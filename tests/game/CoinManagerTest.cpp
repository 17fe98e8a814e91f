#include "game/economy/CoinManager.h"

#include <filesystem>
#include <limits>

#include "tests/game/FlowTestWorld.h"

using knifeByFernhollow::CoinManager;

namespace {

class CoinManagerTest : public FlowTestWorld {
protected:
    CoinManager* CreateWallet(int initialCoins = 0) {
        auto* wallet = GameObject::Create("Wallet")->AddComponent<CoinManager>();
        // Set before the first frame, since the wallet takes its starting balance when that frame
        // runs.
        wallet->initialCoins = initialCoins;
        RunFrames(1);
        return wallet;
    }

    void Record() {
        CoinManager::CoinsUpdated.Subscribe([this](int balance) {
            // The store must already hold what the event announces.
            announced.push_back(balance);
            // The odd default makes a missing key stand out from a real balance.
            storedDuringEvent.push_back(Store().GetInt("knife_COINS", -999));
        });
    }

    std::vector<int> announced;
    std::vector<int> storedDuringEvent;
};

TEST_F(CoinManagerTest, FirstRunUsesTheStartingBalanceWithoutStoringIt) {
    CoinManager* wallet = CreateWallet(40);
    EXPECT_EQ(wallet->Coins(), 40);
    EXPECT_EQ(wallet->GetTotalCoins(), 0);
    EXPECT_FALSE(Store().HasKey("knife_COINS"));
}

// Adding 0 still announces, and the balance may go below zero: 1 - 3 = -2.
TEST_F(CoinManagerTest, EveryChangeIsStoredThenAnnounced) {
    CoinManager* wallet = CreateWallet();
    Record();
    wallet->AddCoins(1);
    wallet->AddCoins(0);
    wallet->RemoveCoins(3);
    EXPECT_EQ(announced, (std::vector<int>{1, 1, -2}));
    EXPECT_EQ(storedDuringEvent, announced);
    EXPECT_EQ(wallet->GetTotalCoins(), -2);
}

TEST_F(CoinManagerTest, BalanceSurvivesANewRun) {
    CreateWallet()->AddCoins(25);
    StartEngine();  // quitting saves the dirty store
    // The saved 25 must win over the starting 500.
    CoinManager* wallet = CreateWallet(500);
    EXPECT_EQ(wallet->Coins(), 25);
}

// The wallet checks nothing: a balance below 0 in the store is the balance, and spending
// callers see it as not enough.
TEST_F(CoinManagerTest, AStoredBalanceIsTakenAsStoredBelowZeroIncluded) {
    for (const int stored : {-50, -1, 0, 7}) {
        SCOPED_TRACE(stored);
        Store().SetInt("knife_COINS", stored);
        CoinManager* wallet = CreateWallet(40);
        EXPECT_EQ(wallet->Coins(), stored);
        EXPECT_EQ(wallet->GetTotalCoins(), stored);
        wallet->AddCoins(1);
        EXPECT_EQ(wallet->Coins(), stored + 1);
        StartEngine();
    }
}

// A gift of 50 owed from 10 coins leads to 60. Its debt is settled as soon as the balance
// reaches 60, so later runs neither pay it again nor give back what was spent after it.
TEST_F(CoinManagerTest, AGiftsDebtIsSettledOnceTheBalanceReachesIt) {
    const struct {
        const char* name;
        int coinsPaid;  // of the gift, and any apples after it, before the run ends
        int spentAfter;
        int balanceInLaterRuns;
    } cases[] = {
        {"paid in full, then spent", 50, 30, 30},
        {"paid in full and an apple more, then spent", 51, 30, 31},
        {"paid in full", 50, 0, 60},
        {"cut short after 20 coins: the rest is paid once", 20, 0, 60},
        {"cut short before the first coin", 0, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();  // a fresh folder for each case
        std::filesystem::remove_all(folder);
        StartEngine();
        Store().SetInt("knife_COINS", 10);
        CoinManager* wallet = CreateWallet();
        wallet->OweGift(50);
        for (int coin = 0; coin < c.coinsPaid; ++coin) wallet->AddCoins(1);
        wallet->RemoveCoins(c.spentAfter);
        for (int run = 0; run < 2; ++run) {
            StartEngine();  // quitting saves the store
            EXPECT_EQ(CreateWallet()->Coins(), c.balanceInLaterRuns) << "run " << run + 2;
        }
    }
}

TEST_F(CoinManagerTest, BalanceStopsAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Store().SetInt("knife_COINS", kMax - 1);
    CoinManager* wallet = CreateWallet();
    wallet->AddCoins(5);
    EXPECT_EQ(wallet->Coins(), kMax);
    EXPECT_EQ(wallet->GetTotalCoins(), kMax);
    wallet->RemoveCoins(kMin);  // removing the most negative amount adds
    EXPECT_EQ(wallet->Coins(), kMax);

    // From the maximum, the three removals lead to 0, then to one above the minimum, and then to
    // the minimum, where the balance stops instead of wrapping.
    wallet->RemoveCoins(kMax);
    wallet->RemoveCoins(kMax);
    wallet->RemoveCoins(kMax);
    EXPECT_EQ(wallet->Coins(), kMin);
}

TEST_F(CoinManagerTest, ReloadKeepsTheFirstWalletAndItsBalance) {
    CoinManager* first = CreateWallet();
    first->AddCoins(7);
    // Changed behind the wallet's back, so a balance of 7 proves it was not read again.
    Store().SetInt("knife_COINS", 100);  // a fresh read would show this
    engine->RegisterScene("knifegame", [](Scene&) { GameObject::Create("Wallet")->AddComponent<CoinManager>(); });
    engine->LoadScene("knifegame");
    RunFrames(2);
    EXPECT_EQ(CoinManager::Instance(), first);
    EXPECT_EQ(first->Coins(), 7);
    EXPECT_EQ(engine->FindObjectsOfType<CoinManager>().size(), 1u);
}

}  // namespace
