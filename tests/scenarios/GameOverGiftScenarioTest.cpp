#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using namespace std::chrono_literals;
using knifeByFernhollow::CoinManager;

namespace {
constexpr int framesPerSecond = 60;
constexpr const char* homeGift = "Canvas/Home/Home page/Gift";
constexpr const char* gameOverGift = "Canvas/Game over/Gift";

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }

bool OnHomeScreen() {
    return Manager() && Screens() && Manager()->GameState() == GameState::Prepare &&
           Screens()->HomeScreenUI->activeInHierarchy();
}
}  // namespace

// The game-over screen offers the daily gift through the home screen's own gift button: the
// same control, caption and rule, on a device clock the test moves by hand.
class GameOverGift : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        game->engine().GetModule<DeviceModule>()->SetClock([this] { return now; });
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    }

    // Takes the gift due at a first start, which sets the next one two hours ahead.
    void TakeTheFirstGift() {
        UiProbe::Tap(*game, homeGift);
        const uint64_t pressedOn = Screens()->GetInstanceID();
        ASSERT_TRUE(game->RunUntil([&] { return Screens()->GetInstanceID() != pressedOn && OnHomeScreen(); },
                                   6 * framesPerSecond));
    }

    void ReachGameOverScreen() {
        game->RunFrames(30);
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        const bool over = game->RunUntil(
            [&] {  // throwing every frame soon hits the knife stuck before
                game->input().PointerDown({0.5f, 0.5f});
                game->input().PointerUp({0.5f, 0.5f});
                return Manager()->GameState() == GameState::GameOver;
            },
            20 * framesPerSecond);
        ASSERT_TRUE(over);
        ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, framesPerSecond));
        game->RunFrames(10);
    }

    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::March / 10 / 2024} + 9h;
};

TEST_F(GameOverGift, GameOverScreenShowsTheDailyGiftButtonWithItsCaptionAndRule) {
    TakeTheFirstGift();
    now += 1h;
    ReachGameOverScreen();

    RectTransform* shown = UiProbe::Find(gameOverGift);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject(), Screens()->dailyRewardBtn->gameObject()) << "the one daily gift button";
    EXPECT_TRUE(shown->gameObject()->activeInHierarchy());
    EXPECT_EQ(Screens()->dailyRewardText->text, "Wait for\n1:0:0");
    const Button* gift = Screens()->dailyRewardBtn.get();
    EXPECT_FALSE(gift->interactable);
    EXPECT_EQ(gift->CurrentTint(), gift->disabledColor);

    // An early press does nothing at all: no coins, no hidden panels, no reload.
    const int coins = CoinManager::Instance()->Coins();
    const uint64_t screensId = Screens()->GetInstanceID();
    UiProbe::Tap(*game, *shown);
    game->RunFrames(5 * framesPerSecond);
    EXPECT_EQ(Screens()->GetInstanceID(), screensId);
    EXPECT_TRUE(Screens()->gameOverUI->activeInHierarchy());
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);

    // Once due it pays from here, and the reload brings the button back to the home page.
    now += 1h;
    game->RunFrames(1);
    EXPECT_EQ(Screens()->dailyRewardText->text, "Grap\nGift");
    EXPECT_TRUE(gift->interactable);
    UiProbe::Tap(*game, *shown);
    ASSERT_TRUE(
        game->RunUntil([&] { return Screens()->GetInstanceID() != screensId && OnHomeScreen(); }, 6 * framesPerSecond));
    EXPECT_GE(CoinManager::Instance()->Coins() - coins, SmallestGift());
    ASSERT_NE(UiProbe::Find(homeGift), nullptr);
    EXPECT_EQ(UiProbe::Find(homeGift)->gameObject(), Screens()->dailyRewardBtn->gameObject());
    EXPECT_EQ(Screens()->dailyRewardText->text, "Wait for\n2:0:0");
}
