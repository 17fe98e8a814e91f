#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/ShareSheet.h"
#include "engine/ui/Button.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
// A finger needs a target 44 pt tall (about 7 mm). On a phone 1080 x 2340 pixels at 440 dpi,
// Android's density rule (pixels = points x dpi / 160) makes that 121 pixels; the play area
// there is 1080 pixels wide, so the 1080-wide canvas draws one unit a pixel and every button
// needs 121 canvas units of height. Narrower phones draw the canvas smaller, but their pixels
// are larger too: a phone about 62 mm wide spends 7 mm on 122 of the canvas's 1080 units.
constexpr Vector2 kPhone{1080, 2340};
constexpr float kPhoneDpi = 440;
constexpr float kMinimumPoints = 44;
constexpr float kMinimumPixels = kMinimumPoints * kPhoneDpi / 160;

UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
bool InState(GameState state) { return Manager() && Manager()->GameState() == state; }

std::string PathOf(const Transform& element) {
    std::string path = element.gameObject()->name;
    for (Transform* t = element.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}
}  // namespace

// Every button on every screen, walked through with real presses, is tall enough to hit.
class ButtonSizeScenario : public GameScenario {
protected:
    void SetUp() override {
        screen.size = kPhone;
        GameScenario::SetUp();
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Prepare) && Screens(); }, 300));
        Settle();
    }

    // Lets opening tweens finish before measuring.
    void Settle() { game->RunFrames(40); }

    // Every button of the loaded scenes as shown on a screen, or, for one the walk never shows
    // (a hidden popup's, a button sharing is off for), as built: a closed popup keeps the
    // shrunk scale of its closing tween until it opens again.
    void MeasureButtons(const std::string& screenName) {
        UiProbe::SettleLayout();
        for (Button* button : Engine::Current().FindObjectsOfType<Button>(true)) {
            auto* rect = dynamic_cast<RectTransform*>(button->transform());
            if (!rect) continue;
            const bool shown = button->isActiveAndEnabled();
            const Measure seen{UiProbe::PixelRect(*rect).height, screenName, shown};
            auto [kept, isNew] = measures.emplace(PathOf(*rect), seen);
            if (!isNew && shown && (!kept->second.shown || seen.height < kept->second.height)) kept->second = seen;
        }
    }

    void ExpectNoShortButtons() {
        EXPECT_GT(measures.size(), 10u);
        for (const auto& [path, seen] : measures)
            EXPECT_GE(seen.height, kMinimumPixels - 0.5f)
                << path << " is " << seen.height << " px tall (" << (seen.shown ? "shown on " : "built by ")
                << seen.screen << ")";
    }

    struct Measure {
        float height = 0;
        std::string screen;
        bool shown = false;
    };
    std::map<std::string, Measure> measures;

    void PressKey(const std::string& key) {
        game->input().KeyDown(key);
        game->RunFrames(1);
        game->input().KeyUp(key);
    }
};

TEST_F(ButtonSizeScenario, EveryButtonOnEveryScreenIsAtLeast44PointsTallOnAPhone) {
    MeasureButtons("home screen");

    UiProbe::Tap(*game, "Canvas/Home/Home page/Settings");
    Settle();
    ASSERT_TRUE(Screens()->settingpage->activeInHierarchy());
    MeasureButtons("settings");
    UiProbe::Tap(*game, "Canvas/Home/Settings/Card/Back");
    Settle();

    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return InState(GameState::Playing) && !Manager()->disableTouch; }, 120));
    Settle();
    PressKey("escape");
    Settle();
    ASSERT_TRUE(Screens()->exitPopUp->activeInHierarchy());
    MeasureButtons("exit dialog");
    UiProbe::Tap(*game, "Canvas/Exit panel/Exit/Card/No");
    Settle();

    PressKey("o");
    ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, 60));
    Settle();
    MeasureButtons("continue offer");

    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, 120));
    Settle();
    MeasureButtons("game over");

    UiProbe::Tap(*game, "Canvas/Game over/Home");
    ASSERT_TRUE(game->RunUntil([] { return Screens() && Screens()->HomeScreenUI->activeInHierarchy(); }, 120));
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return CharacterHandler::Instance() != nullptr; }, 120));
    Settle();
    MeasureButtons("knife shop");

    ShareSheet::Current().Share("a message", "", "image/png");
    game->RunFrames(2);
    MeasureButtons("share chooser");
    ExpectNoShortButtons();
}
