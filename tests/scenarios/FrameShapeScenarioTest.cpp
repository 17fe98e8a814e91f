#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/RunTally.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/StageWonFeedback.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
struct Shape {
    const char* name;
    Vector2 size;
};
std::ostream& operator<<(std::ostream& out, const Shape& shape) { return out << shape.name; }

const Shape shapes[] = {
    {"TallPhone", {1080, 2400}},
    {"Tablet", {1200, 1600}},
    {"DesktopLandscape", {1920, 1080}},
};

// Whatever is not drawn over keeps the camera's clear colour: this one shows where it would.
const Color unpainted = Color::FromBytes(255, 0, 255);

UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

struct EdgeCount {
    int unpainted = 0;
    std::string first;
};

// Pixels along the four edges, four pixels deep, that show the clear colour.
EdgeCount UnpaintedEdgePixels(const CapturedFrame& frame) {
    EdgeCount count;
    auto check = [&](int x, int y) {
        const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
        if (Color::FromBytes(p[0], p[1], p[2]) != unpainted) return;
        if (count.unpainted++ == 0) count.first = std::to_string(x) + "," + std::to_string(y);
    };
    for (int d = 0; d < 4; ++d) {
        for (int x = 0; x < frame.width; ++x) check(x, d), check(x, frame.height - 1 - d);
        for (int y = 0; y < frame.height; ++y) check(d, y), check(frame.width - 1 - d, y);
    }
    return count;
}
}  // namespace

// Every pixel of a screen of any shape is drawn: the frame is the screen's size, and the sky
// reaches every edge on each screen, even under the strongest shake.
class FrameShapeScenario : public GameScenario, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        screen.size = GetParam().size;
        GameScenario::SetUp();
        game->autoplay = false;
    }

    CapturedFrame Capture() {
        Camera::main()->backgroundColor = unpainted;
        RenderModule::Current()->RequestCapture();
        game->RunFrames(1);
        return RenderModule::Current()->TakeCapturedFrame();
    }

    void ExpectWholeFramePainted(const std::string& screenName) {
        const CapturedFrame frame = Capture();
        ASSERT_EQ(frame.width, static_cast<int>(GetParam().size.x)) << screenName;
        ASSERT_EQ(frame.height, static_cast<int>(GetParam().size.y)) << screenName;
        const EdgeCount edges = UnpaintedEdgePixels(frame);
        EXPECT_EQ(edges.unpainted, 0) << screenName << ": unpainted edge pixels, the first at " << edges.first;
    }
};

TEST_P(FrameShapeScenario, TheSkyReachesEveryEdgeOnEveryScreen) {
    WaitForTheHomeScreen();
    ExpectWholeFramePainted("home screen");

    // The first gift is due at once; while its apples fly every panel is hidden.
    UiProbe::Tap(*game, "Canvas/Home/Home page/Gift");
    game->RunFrames(60);
    ExpectWholeFramePainted("gift");
    game->RunFrames(240);  // the scene reloads on the home screen four seconds after the press
    WaitForTheHomeScreen();

    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil([] { return Manager()->GameState() == GameState::Playing; }, 120));
    game->RunFrames(70);  // past the curtain's fade
    ExpectWholeFramePainted("in play");

    // The strongest shake the game makes, at its full reach, towards each corner.
    StageWonFeedback* feedback = Engine::Current().FindObjectOfType<StageWonFeedback>();
    ASSERT_NE(feedback, nullptr);
    const float reach = feedback->bossDefeated.shake;
    for (Vector2 towards : {Vector2{1, 1}, Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}}) {
        Camera::main()->renderOffset = towards * reach;
        ExpectWholeFramePainted("shaken in play");
    }
    Camera::main()->renderOffset = {};

    Manager()->GameOver();
    ASSERT_TRUE(game->RunUntil([] { return Screens()->gameOverUI->activeInHierarchy(); }, 120));
    game->RunFrames(30);
    ExpectWholeFramePainted("game over");

    UiProbe::Tap(*game, "Canvas/Game over/Home");
    ASSERT_TRUE(game->RunUntil([] { return Screens() && Screens()->HomeScreenUI->activeInHierarchy(); }, 120));
    game->RunFrames(30);
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return CharacterHandler::Instance() != nullptr; }, 120));
    game->RunFrames(30);
    ExpectWholeFramePainted("knife shop");
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameShapeScenario, ::testing::ValuesIn(shapes),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A phone turned while a knife flies: the frame takes the new shape at once, the screens re-lay
// against it and its new safe area in the next frame, and the throw lands as it would have.
class TurnedPhoneScenario : public GameScenario {
protected:
    void SetUp() override {
        screen.size = {1080, 2400};
        screen.safeArea = Rect{0, 0, 1080, 2320};  // a cut-out along the top
        GameScenario::SetUp();
        game->autoplay = false;
    }

    // The HUD coin counter's distance from the frame's top right corner, in pixels.
    static Vector2 CoinCounterInset() {
        UiProbe::SettleLayout();
        const RectTransform* coins = UiProbe::Find("Canvas/Gameplay/Coin counter/Coins");
        const Vector2 frame = RenderModule::Current()->FrameSize();
        const Rect drawn = UiProbe::PixelRect(*coins);
        return {frame.x - drawn.xMax(), frame.y - drawn.yMax()};
    }
};

TEST_F(TurnedPhoneScenario, TurningMidThrowKeepsTheThrowAndReLaysTheScreens) {
    WaitForTheHomeScreen();
    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(
        game->RunUntil([] { return Manager()->GameState() == GameState::Playing && !Manager()->disableTouch; }, 180));
    game->RunFrames(10);
    // 20 units in from the safe area's right edge and 40 down from its top, at 1 pixel a unit.
    const Vector2 insetBefore = CoinCounterInset();
    EXPECT_NEAR(insetBefore.x, 20, 0.5f);
    EXPECT_NEAR(insetBefore.y, 80 + 40, 0.5f);
    const int knivesBefore = Manager()->knifeCount;

    game->input().PointerDown({0.5f, 0.5f});
    game->RunFrames(1);
    game->input().PointerUp({0.5f, 0.5f});
    RenderModule::Current()->ResizeHeadlessFrame({2400, 1080});
    Engine::Current().GetModule<DeviceModule>()->SetSafeArea({80, 0, 2320, 1080});  // the cut-out now on the left
    game->RunFrames(2);
    EXPECT_EQ(RenderModule::Current()->FrameSize(), (Vector2{2400, 1080}));
    // The canvas now fits by height, 1080 / 1920 of a pixel a unit; the top right is clear.
    const Vector2 insetAfter = CoinCounterInset();
    constexpr float scale = 1080.0f / 1920.0f;
    EXPECT_NEAR(insetAfter.x, 20 * scale, 0.5f);
    EXPECT_NEAR(insetAfter.y, 40 * scale, 0.5f);

    ASSERT_TRUE(game->RunUntil([] { return !Manager()->disableTouch; }, 120)) << "the throw ended";
    EXPECT_EQ(Manager()->GameState(), GameState::Playing);
    EXPECT_EQ(Manager()->knifeCount, knivesBefore - 1);
    EXPECT_EQ(game->tally().throws(), 1);
    EXPECT_EQ(game->tally().fails(), 0);
}
