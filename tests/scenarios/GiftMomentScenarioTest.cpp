#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::CoinManager;

namespace {
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }

bool LidOff() {
    RectTransform* lid = UiProbe::Find("Canvas/Feedback/Gift moment/Box/Lid");
    return lid && lid->anchoredPosition().y > 1;
}
}  // namespace

// The gift's box opens by itself 0.6 s after the press, or at a tap; the taps hurry only the
// box: the gift's apples are paid and the scene reloads on the same frames either way.
class GiftMomentScenario : public GameScenario {
protected:
    struct Gift {
        int openedOn = -1;  // frames after the press
        int reloadedOn = -1;
        std::vector<int> balances;  // frame by frame
    };

    // Presses the gift and, when `tapFrom` is 0 or more, taps the sky every 4th frame from then.
    Gift Collect(int tapFrom) {
        game.reset();
        std::filesystem::remove_all(folder);  // a first start each time: the gift is due
        NewRun();
        WaitForTheHomeScreen();
        Gift gift;
        const Vector2 sky{0.5f, 0.6f};
        const uint64_t pressedOn = Screens()->GetInstanceID();
        UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
        for (int frame = 0; frame < 400 && gift.reloadedOn < 0; ++frame) {
            const bool tap = tapFrom >= 0 && frame >= tapFrom && (frame - tapFrom) % 4 == 0;
            if (tap) game->input().PointerDown(sky);
            game->RunFrames(1);
            if (tap) game->input().PointerUp(sky);
            if (gift.openedOn < 0 && LidOff()) gift.openedOn = frame;
            if (Screens() && Screens()->GetInstanceID() != pressedOn) gift.reloadedOn = frame;
            if (CoinManager::Instance()) gift.balances.push_back(CoinManager::Instance()->Coins());
        }
        return gift;
    }
};

TEST_F(GiftMomentScenario, TheBoxOpensByItselfOrAtATapAndTheGiftKeepsItsTime) {
    const Gift untouched = Collect(-1);
    const Gift tapped = Collect(6);
    EXPECT_NEAR(untouched.openedOn, 36, 2) << "0.6 s after the press";
    EXPECT_NEAR(tapped.openedOn, 7, 2) << "at the first tap";
    ASSERT_GT(untouched.reloadedOn, 0);
    EXPECT_EQ(tapped.reloadedOn, untouched.reloadedOn);
    EXPECT_EQ(tapped.balances, untouched.balances);
}
