#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/RunTally.h"
#include "content/SceneDataLoader.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/engine/FileTrouble.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using namespace std::chrono_literals;
using knifeByFernhollow::CoinManager;
using knifeByFernhollow::StateManager;

namespace {
constexpr int framesPerSecond = 60;

UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }

bool OnHomeScreen() {
    return Screens() && Screens()->HomeScreenUI->activeInHierarchy() && GameManagerKnife::Instance() &&
           GameManagerKnife::Instance()->GameState() == GameState::Prepare;
}

std::string Caption() { return Screens()->dailyRewardText->text; }
bool GiftButtonOn() { return Screens()->dailyRewardBtn->interactable; }
}  // namespace

// The daily gift as the player meets it, on a device clock the test moves by hand (a zone two
// hours ahead of UTC), across scene reloads and new runs of the application.
class DailyGiftScenario : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        StartRun();
    }

    void StartRun() {
        NewRun();
        auto* device = game->engine().GetModule<DeviceModule>();
        device->SetClock([this] { return now; });
        device->SetUtcOffsetRule([](auto) { return std::chrono::seconds(2h); });
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    }

    // Presses the gift button at `path` and follows the gift to the reload it ends in: the
    // balances seen on the way, and whether the reload came 4 s after the press (not earlier).
    struct GiftRun {
        int before = 0;
        std::set<int> balances;
        bool reloadedOnTime = false;
    };
    GiftRun CollectGift(const std::string& path) {
        GiftRun run;
        run.before = CoinManager::Instance()->Coins();
        const uint64_t pressedOn = Screens()->GetInstanceID();
        UiProbe::Tap(*game, path);
        const auto sameScreens = [&] { return Screens() && Screens()->GetInstanceID() == pressedOn; };
        for (int frame = 0; frame < 4 * framesPerSecond - 10 && sameScreens(); ++frame) {
            run.balances.insert(CoinManager::Instance()->Coins());
            game->RunFrames(1);
        }
        run.reloadedOnTime = sameScreens() && game->RunUntil([&] { return !sameScreens() && OnHomeScreen(); }, 20);
        return run;
    }

    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::March / 10 / 2024} + 9h;
};

TEST_F(DailyGiftScenario, DueGiftReadsGrapGiftAndPressingItHidesEveryPanel) {
    EXPECT_EQ(Caption(), "Grap\nGift");
    EXPECT_TRUE(GiftButtonOn());

    UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
    for (const Ref<GameObject>& panel : {Screens()->HomeScreenUI, Screens()->gameplayUI, Screens()->gameOverUI,
                                         Screens()->reviveUI, Screens()->settingpage})
        EXPECT_FALSE(panel->activeInHierarchy()) << panel->name;
    EXPECT_TRUE(PlayerPrefs::HasKey("knifeGAMES_DAILY_REWARD_TIME"));
}

TEST_F(DailyGiftScenario, CollectedGiftCreditsCoinByCoinAndEndsOnTheHomeScreen) {
    const GiftRun run = CollectGift("Canvas/Home/Home page/Gift");
    ASSERT_TRUE(run.reloadedOnTime);
    const int gift = CoinManager::Instance()->Coins() - run.before;
    EXPECT_GE(gift, SmallestGift());
    EXPECT_LE(gift, LargestGift());
    EXPECT_EQ(gift % 5, 0);
    EXPECT_GT(run.balances.size(), 10u) << "the coins arrive one by one, not at once";
    EXPECT_EQ(*run.balances.rbegin(), run.before + gift) << "every coin lands before the reload";

    EXPECT_FALSE(GameManagerKnife::IsRestart());
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
    EXPECT_EQ(Caption(), "Wait for\n2:0:0");
    EXPECT_FALSE(GiftButtonOn());
    now += 1s;
    game->RunFrames(1);
    EXPECT_EQ(Caption(), "Wait for\n1:59:59");

    // A new run on the same folder keeps the countdown and the coins; the gift cannot be taken.
    const int coins = CoinManager::Instance()->Coins();
    now += 30min;
    StartRun();
    EXPECT_EQ(Caption(), "Wait for\n1:29:59");
    EXPECT_FALSE(GiftButtonOn());
    UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
    game->RunFrames(framesPerSecond);
    EXPECT_TRUE(Screens()->HomeScreenUI->activeInHierarchy());
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);

    now += 1h + 29min + 59s;
    game->RunFrames(1);
    EXPECT_EQ(Caption(), "Grap\nGift");
    EXPECT_TRUE(GiftButtonOn());
}

// The game-over screen's gift button pays the same gift and drops the stage progress.
TEST_F(DailyGiftScenario, GiftFromTheGameOverScreenEndsOnTheHomeScreenWithProgressReset) {
    game->autoplay = true;
    ASSERT_TRUE(game->RunUntil([&] { return game->tally().stages() >= 2; }, 8000));
    ASSERT_TRUE(game->RunUntil(
        [] { return GameManagerKnife::Instance() && GameManagerKnife::Instance()->GameState() == GameState::Playing; },
        600));
    game->autoplay = false;
    ASSERT_TRUE(game->RunUntil(
        [&] {  // throwing every frame soon hits a stuck knife
            game->input().PointerDown({0.5f, 0.5f});
            game->input().PointerUp({0.5f, 0.5f});
            return GameManagerKnife::Instance()->GameState() == GameState::GameOver;
        },
        1200));
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, 60));
    game->RunFrames(10);

    const GiftRun run = CollectGift("Canvas/Game over/Gift");
    ASSERT_TRUE(run.reloadedOnTime);
    EXPECT_GE(CoinManager::Instance()->Coins() - run.before, SmallestGift());
    EXPECT_FALSE(GameManagerKnife::IsRestart());
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
    EXPECT_EQ(StateManager::Instance()->HighestState(), 3);
    EXPECT_EQ(Caption(), "Wait for\n2:0:0");
}

// A designer shortens the gift's wait, fixes its size and gives a starting balance by editing
// the scene data alone; the game follows with no change to its code.
TEST_F(DailyGiftScenario, GiftWaitSizeAndStartingBalanceComeFromTheSceneData) {
    std::ifstream file(SceneContext::DefaultSceneDataFile());
    nlohmann::json edited = nlohmann::json::parse(file);
    edited["economy"] = {{"initialCoins", 7},   {"rewardHours", 0},     {"rewardMinutes", 10},
                         {"rewardSeconds", 30}, {"minRewardValue", 35}, {"maxRewardValue", 35}};
    const SceneData data = SceneDataLoader::LoadText(edited.dump(), "edited scene.json");
    sceneData = &data;
    game.reset();
    std::filesystem::remove_all(folder);  // a first run on the edited data
    StartRun();
    EXPECT_EQ(CoinManager::Instance()->Coins(), 7);

    const GiftRun run = CollectGift("Canvas/Home/Home page/Gift");
    ASSERT_TRUE(run.reloadedOnTime);
    EXPECT_EQ(CoinManager::Instance()->Coins(), 7 + 35);
    EXPECT_EQ(Caption(), "Wait for\n0:10:30");
    now += 10min + 29s;
    game->RunFrames(1);
    EXPECT_FALSE(GiftButtonOn());
    now += 1s;
    game->RunFrames(1);
    EXPECT_EQ(Caption(), "Grap\nGift");
    EXPECT_TRUE(GiftButtonOn());
}

// A kill leaves the disk as the last save left it. Whenever it comes after the press (before
// the first coin flies, or halfway through the flight), the next run has the whole gift, once,
// and the countdown that goes with it.
TEST_F(DailyGiftScenario, AGiftsCoinsAreKeptWhenTheRunIsKilledDuringItsFlight) {
    for (const int framesAfterPress : {1, 45}) {
        SCOPED_TRACE(framesAfterPress);
        StartRun();
        now += 3h;  // a gift due in every round; the clock then stands still
        game->RunFrames(1);
        const int before = CoinManager::Instance()->Coins();
        UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
        game->RunFrames(framesAfterPress);
        const int paidSoFar = CoinManager::Instance()->Coins() - before;
        // The saves started by then have landed (they run beside the frames).
        game->engine().GetModule<PreferencesModule>()->Store().WaitForSaves();
        const std::string onDiskAtTheKill = fileTrouble::ReadBytes(folder / "prefs.json");
        game.reset();  // a quit would save the rest: the disk goes back to what the kill left
        fileTrouble::WriteBytes(folder / "prefs.json", onDiskAtTheKill);

        StartRun();
        const int gift = CoinManager::Instance()->Coins() - before;
        EXPECT_GE(gift, SmallestGift());
        EXPECT_LE(gift, LargestGift());
        EXPECT_EQ(gift % 5, 0);
        EXPECT_LT(paidSoFar, gift) << "the kill came before the flight ended";
        EXPECT_EQ(Caption(), "Wait for\n2:0:0") << "the countdown of the gift that was paid";
        const int coins = CoinManager::Instance()->Coins();
        StartRun();
        EXPECT_EQ(CoinManager::Instance()->Coins(), coins) << "the rest of a gift is paid once";
    }
}
