/*
 * Presses the video button of the continue offer and the free-coins button of the shop under three
 * network states, and checks whether the no-internet panel opens. The fixture overrides the
 * reachability the device module reports and brings the game to the home screen with autoplay off.
 * Each test then walks to its button from there and taps it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceModule.h"
#include "engine/ui/TweenEvents.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
constexpr int framesPerSecond = 60;

struct NetworkCase {
    const char* name;
    NetworkReachability network;
    bool popupOpens;
};

// Mobile data and a local network both count as online; the popup is expected for NotReachable
// alone.
const NetworkCase networkCases[] = {
    {"Offline", NetworkReachability::NotReachable, true},
    {"MobileData", NetworkReachability::ReachableViaCarrierDataNetwork, false},
    {"LocalNetwork", NetworkReachability::ReachableViaLocalAreaNetwork, false},
};

bool InState(GameState state) {
    return GameManagerKnife::Instance() && GameManagerKnife::Instance()->GameState() == state;
}

// Being active is not enough: the panel's opening tween must be the one playing, so this has to be
// asked soon after the tap.
bool OpenedWithItsTween(const GameObject& panel) {
    return panel.activeInHierarchy() && panel.GetComponent<TweenEvents>()->playingName() == "NoInternetPanelOpen";
}
}  // namespace

// The two video buttons as a player meets them, pressed where they are drawn, with the device
// reporting each network state: offline they say so, online they have nothing to do.
class OfflinePopup : public GameScenario, public ::testing::WithParamInterface<NetworkCase> {
protected:
    // The base set-up comes first, because the override and the autoplay switch are set on the
    // game it creates. If the home screen never comes, the failed ASSERT keeps the test body from
    // running.
    void SetUp() override {
        GameScenario::SetUp();
        game->autoplay = false;
        game->engine().GetModule<DeviceModule>()->SetReachabilityOverride(GetParam().network);
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && UIManagerKnife::Instance(); }, 300));
        game->RunFrames(30);
    }
};

TEST_P(OfflinePopup, ContinueOffersVideoButton) {
    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Playing); }, 120));
    // Brings up the continue offer without a missed throw.
    game->input().KeyDown("o");
    game->RunFrames(1);
    game->input().KeyUp("o");
    UIManagerKnife* screens = UIManagerKnife::Instance();
    ASSERT_TRUE(game->RunUntil([&] { return screens->reviveUI->activeInHierarchy(); }, framesPerSecond));
    game->RunFrames(20);  // the buttons settle

    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/Video");
    // Compared with the expected value, so an online case fails if the panel does open.
    EXPECT_EQ(OpenedWithItsTween(*screens->NoInternetPanel), GetParam().popupOpens);
    EXPECT_TRUE(InState(GameState::Revive)) << "the offer still stands";
    EXPECT_TRUE(screens->reviveUI->activeInHierarchy());
}

TEST_P(OfflinePopup, ShopsFreeCoinsButton) {
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil(
        [] { return SceneManager::GetActiveScene().name() == "Character" && CharacterHandler::Instance(); }, 120));
    game->RunFrames(30);
    CharacterHandler* shop = CharacterHandler::Instance();
    ASSERT_TRUE(shop->watchVideoBtn->activeInHierarchy()) << "the free-coins button is offered";

    // Taps the button through the shop's own reference, so its path in the canvas does not matter
    // here.
    UiProbe::Tap(*game, *shop->watchVideoBtn->GetComponent<RectTransform>());
    EXPECT_EQ(OpenedWithItsTween(*shop->NoInternetPanel), GetParam().popupOpens);
}

// The case's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(NetworkStates, OfflinePopup, ::testing::ValuesIn(networkCases),
                         [](const auto& tested) { return std::string(tested.param.name); });
