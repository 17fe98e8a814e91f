#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
struct Notch {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    Vector2 screen;
    Rect safe;  // pixels, origin bottom-left
};
// Lets gtest print the parameter by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Notch& notch) { return out << notch.name; }

const Notch notches[] = {
    {"TallPhoneWithTopNotchAndGestureBar", {1080, 2400}, {0, 80, 1080, 2240}},
    {"CutOutsOnEverySide", {1080, 2400}, {48, 120, 984, 2200}},
    {"ShortPhone", {720, 1280}, {0, 40, 720, 1180}},
    {"TallPhoneWithATallTopInset", {1080, 2400}, {0, 0, 1080, 2280}},
    {"TabletWithAHomeBar", {1200, 1600}, {0, 40, 1200, 1560}},
    {"DesktopLandscape", {1920, 1080}, {0, 0, 1920, 1080}},
};

UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

// Climbs the parents and puts each name in front, which gives the slash form that UiProbe::Tap
// takes, followed by the pixel rectangle, so a failure can be found in the scene directly.
std::string Describe(const RectTransform& element, Rect r) {
    std::ostringstream out;
    std::string path = element.gameObject()->name;
    for (Transform* t = element.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    out << path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

bool Inside(Rect inner, Rect outer) {
    constexpr float slack = 0.5f;  // rounding of the canvas scale
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}
}  // namespace

// Every control and label the player can see on each screen stays inside the device's safe
// area: the game is walked through its screens on notched devices, pressing real buttons.
class SafeAreaScenario : public GameScenario, public ::testing::WithParamInterface<Notch> {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that the game prepared there starts with this device's
        // size and safe area.
        screen.size = GetParam().screen;
        screen.safeArea = GetParam().safe;
        GameScenario::SetUp();
        game->autoplay = false;
    }

    // The shown buttons and labels outside the safe area, described.
    std::vector<std::string> Outside() {
        // Comes before any rectangle is read, so that positions are not taken from a layout still
        // waiting to be updated.
        UiProbe::SettleLayout();
        std::vector<std::string> outside;
        auto check = [&](Component* c) {
            auto* rect = dynamic_cast<RectTransform*>(c->transform());
            // A component without a RectTransform has no canvas rectangle to compare and is left
            // out.
            if (!rect) return;
            const Rect r = UiProbe::PixelRect(*rect);
            if (!Inside(r, GetParam().safe)) outside.push_back(Describe(*rect, r));
        };
        for (Button* b : Engine::Current().FindObjectsOfType<Button>()) check(b);
        for (Text* t : Engine::Current().FindObjectsOfType<Text>()) check(t);
        return outside;
    }

    void ExpectAllInside(const std::string& screenName) {
        // ADD_FAILURE does not end the test, so one run lists every misplaced element and still
        // goes on to the later screens.
        for (const std::string& element : Outside()) ADD_FAILURE() << screenName << ": " << element;
    }

    // Lets opening tweens finish before measuring.
    void Settle() { game->RunFrames(40); }
};

TEST_P(SafeAreaScenario, EveryScreenKeepsItsControlsAndLabelsInsideTheSafeArea) {
    ASSERT_TRUE(game->RunUntil(
        [] {
            // Polled from the first frames on, when the singletons may not exist yet, hence the
            // null tests before each use.
            return Screens() && Screens()->HomeScreenUI->activeInHierarchy() && Manager() &&
                   Manager()->GameState() == GameState::Prepare;
        },
        300));
    Settle();
    ExpectAllInside("home screen");

    UiProbe::Tap(*game, "Canvas/Home/Home page/Settings");
    Settle();
    // Proves the page really opened; otherwise the check below could measure the home screen a
    // second time and pass.
    ASSERT_TRUE(Screens()->settingpage->activeInHierarchy());
    ExpectAllInside("settings page");
    UiProbe::Tap(*game, "Canvas/Home/Settings/Card/Back");

    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return Manager()->GameState() == GameState::Playing; }, 120));
    Settle();
    ExpectAllInside("in-game HUD");

    // With autoplay off and no knife thrown, this key is what leads to the continue offer. It is
    // held for exactly one frame.
    game->input().KeyDown("o");
    game->RunFrames(1);
    game->input().KeyUp("o");
    ASSERT_TRUE(game->RunUntil([] { return Screens()->reviveUI->activeInHierarchy(); }, 60));
    Settle();
    ExpectAllInside("continue offer");

    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, 120));
    Settle();
    ExpectAllInside("game over");

    UiProbe::Tap(*game, "Canvas/Game over/Home");
    // Screens() is tested for null again because going home may replace the scene and its
    // singletons.
    ASSERT_TRUE(game->RunUntil([] { return Screens() && Screens()->HomeScreenUI->activeInHierarchy(); }, 120));
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return CharacterHandler::Instance() != nullptr; }, 120));
    Settle();
    ExpectAllInside("knife shop");
}

INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaScenario, ::testing::ValuesIn(notches),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A 1080 x 2400 screen whose safe area ends 80 px below its top: the home screen's panel takes
// anchors (0, 0) and (1, 2320 / 2400), and the coin counter is drawn hanging from the safe
// area's top right corner, at the canvas's scale of 1 pixel a unit.
class SafeAreaOnATallPhone : public GameScenario {
protected:
    void SetUp() override {
        screen.size = {1080, 2400};
        screen.safeArea = Rect{0, 0, 1080, 2320};
        GameScenario::SetUp();
    }
};

TEST_F(SafeAreaOnATallPhone, PanelsTakeTheSafeAreaAnchorsAndTheCoinCounterHangsFromItsTop) {
    WaitForTheHomeScreen();
    const RectTransform* home = UiProbe::Find("Canvas/Home");
    ASSERT_NE(home, nullptr);
    EXPECT_FLOAT_EQ(home->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(home->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(home->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(home->anchorMax.y, 2320.0f / 2400.0f);

    // 280 x 100 units, its centre 160 in from the right and 90 down from the safe area's top.
    const RectTransform* coins = UiProbe::Find("Canvas/Home/Home page/Coins");
    ASSERT_NE(coins, nullptr);
    const Rect drawn = UiProbe::PixelRect(*coins);
    EXPECT_NEAR(drawn.xMin(), 780, 0.5f);
    EXPECT_NEAR(drawn.xMax(), 1060, 0.5f);
    EXPECT_NEAR(drawn.yMin(), 2180, 0.5f);
    EXPECT_NEAR(drawn.yMax(), 2280, 0.5f);

    // And the coin itself is there in the drawn frame: 72 px wide, centred 36 px in from the
    // counter's left edge, halfway up it.
    RenderModule::Current()->RequestCapture();
    game->RunFrames(1);
    const CapturedFrame frame = RenderModule::Current()->TakeCapturedFrame();
    ASSERT_EQ(frame.height, 2400);
    const uint8_t* coin = &frame.rgb[(static_cast<size_t>(2400 - 2230) * frame.width + 816) * 3];
    EXPECT_GT(coin[0], 150) << "the coin's gold";
    EXPECT_LT(coin[2], 120) << "the coin's gold";
}
