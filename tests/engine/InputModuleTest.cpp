/*
 * Feeds raw pointer, touch, key, wheel and script events to the input module and checks what the
 * static Input queries report frame by frame. Events go in between frames; RunFrame turns them
 * into the down, held and up states that the queries then read. A release that arrives in the same
 * frame as its press is shown one frame later, so a quick tap is still seen as held once. Flags
 * writes one frame's state as a short string, which lets a test compare whole runs of frames.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
class InputModuleTest : public ::testing::Test {
protected:
    // Must be declared before input, whose initialiser calls AddModule on it. The engine takes the
    // module over, and input is a plain pointer to it.
    Engine engine;
    InputModule* input = engine.AddModule(std::make_unique<InputModule>(Vector2{540, 960}));

    // What the pointer reported in each of the next `frames` frames, as "D" / "H" / "U" flags.
    std::vector<std::string> PointerFrames(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the queries are read, so the first entry is the frame that
            // takes in the events given just before the call.
            engine.RunFrame();
            seen.push_back(Flags(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)));
        }
        return seen;
    }
    std::vector<std::string> KeyFrames(const std::string& key, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            seen.push_back(Flags(Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)));
        }
        return seen;
    }
    static std::string Flags(bool down, bool held, bool up) {
        return std::string(down ? "D" : "") + (held ? "H" : "") + (up ? "U" : "");
    }
};

using Frames = std::vector<std::string>;

TEST_F(InputModuleTest, PressCountsOnceInTheFrameItBegins) {
    input->PointerDown({0.5f, 0.5f});
    Frames held = PointerFrames(3);
    input->PointerUp({0.5f, 0.5f});
    Frames released = PointerFrames(2);
    EXPECT_EQ(held, (Frames{"DH", "H", "H"}));
    EXPECT_EQ(released, (Frames{"U", ""}));
}

// Three taps before one frame merge into a single press, and the release waits a frame, giving DH
// then U rather than DHU.
TEST_F(InputModuleTest, SeveralPressesInOneFrameCountAsOneAndReleaseInTheNext) {
    for (int i = 0; i < 3; ++i) {
        input->PointerDown({0.2f, 0.3f});
        input->PointerUp({0.2f, 0.3f});
    }
    EXPECT_EQ(PointerFrames(3), (Frames{"DH", "U", ""}));
}

TEST_F(InputModuleTest, ReleaseAndNewPressOfAHeldPointerShowInTheSameFrame) {
    input->PointerDown({0.5f, 0.5f});
    engine.RunFrame();
    input->PointerUp({0.5f, 0.5f});
    input->PointerDown({0.6f, 0.6f});
    // The first press was already seen in the frame run above, so its release need not wait: one
    // frame shows the release and the new press together as DHU, and the button stays held after
    // it.
    EXPECT_EQ(PointerFrames(2), (Frames{"DHU", "H"}));
}

TEST_F(InputModuleTest, PositionsFollowThePointerAndTheHeldBackRelease) {
    input->PointerDown({0.25f, 0.75f});
    input->PointerMove({0.5f, 0.5f});
    input->PointerUp({0.75f, 0.25f});
    engine.RunFrame();
    // The release waits a frame and its position waits with it, so this frame still has the
    // position of the last move.
    EXPECT_EQ(Input::mousePositionViewport(), (Vector2{0.5f, 0.5f}));
    engine.RunFrame();
    ASSERT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePositionViewport(), (Vector2{0.75f, 0.25f}));
    // Viewport position times play area: 0.75 * 540 = 405 and 0.25 * 960 = 240.
    EXPECT_EQ(Input::mousePosition(), (Vector2{405, 240}));

    // The pixel position follows a new play area without another frame: 0.75 * 1080 = 810 and 0.25
    // * 1920 = 480.
    input->SetPlayAreaPixels({1080, 1920});
    EXPECT_EQ(Input::mousePosition(), (Vector2{810, 480}));
}

TEST_F(InputModuleTest, OnlyThePrimaryButtonExists) {
    input->PointerDown({0.5f, 0.5f});
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputModuleTest, KeysCountOnceIgnoringRepeatsAndCase) {
    input->KeyDown("O");
    input->KeyDown("o");  // auto-repeat
    Frames pressed = KeyFrames("o", 2);
    // The key is still held, so this is one more repeat and not a new press; the release after it
    // therefore shows at once as a bare U.
    input->KeyDown("o");
    input->KeyUp("o");
    Frames released = KeyFrames("O", 2);
    EXPECT_EQ(pressed, (Frames{"DH", "H"}));
    EXPECT_EQ(released, (Frames{"U", ""}));
    EXPECT_FALSE(Input::GetKeyDown("escape"));
}

TEST_F(InputModuleTest, KeyTappedWithinOneFrameIsHeldForThatFrame) {
    input->KeyDown("space");
    input->KeyUp("space");
    EXPECT_EQ(KeyFrames("space", 3), (Frames{"DH", "U", ""}));
}

TEST_F(InputModuleTest, TouchIsNotCountedAgainThroughEmulatedMouseEvents) {
    input->TouchDown({0.4f, 0.4f});
    // The flag marks a mouse event made from a touch. It has no effect, as counting it would add a
    // second press or release for the same tap.
    input->PointerDown({0.4f, 0.4f}, true);
    Frames touched = PointerFrames(1);
    input->TouchUp({0.4f, 0.4f});
    input->PointerUp({0.4f, 0.4f}, true);
    input->PointerDown({0.9f, 0.9f}, true);  // an emulated press alone does nothing either
    Frames lifted = PointerFrames(2);
    EXPECT_EQ(touched, (Frames{"DH"}));
    EXPECT_EQ(lifted, (Frames{"U", ""}));
}

TEST_F(InputModuleTest, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    input->TouchDown({0.1f, 0.1f}, 1);
    engine.RunFrame();
    input->TouchDown({0.9f, 0.9f}, 2);
    input->TouchMove({0.8f, 0.8f}, 2);
    // Finger 2 lifts while finger 1 is still down, so this must not end the press, and its move
    // must not shift the position checked below.
    input->TouchUp({0.8f, 0.8f}, 2);
    EXPECT_EQ(PointerFrames(1), (Frames{"H"}));
    EXPECT_EQ(Input::mousePositionViewport(), (Vector2{0.1f, 0.1f}));
    input->TouchUp({0.2f, 0.2f}, 1);
    EXPECT_EQ(PointerFrames(1), (Frames{"U"}));
}

TEST_F(InputModuleTest, WheelAddsUpWithinAFrameOnly) {
    input->Wheel(1);
    input->Wheel(2);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 3);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0);
}

TEST_F(InputModuleTest, ScriptedPressesHappenAtTheirFrameOrTimeAndReleaseNextFrame) {
    // The fixed clock steps 1/60 s: 0.11 s is first reached in frame 7.
    input->SetScript(InputScript::Parse("0.11s key o\n3 tap 0.25 0.75\n3 tap 0.5 0.5\n", "presses.txt"));
    std::vector<uint64_t> pointerDowns, pointerUps, keyDowns, keyUps;
    Vector2 releasedAt;
    for (int i = 0; i < 12; ++i) {
        engine.RunFrame();
        uint64_t frame = engine.time.frameCount;
        if (Input::GetMouseButtonDown(0)) pointerDowns.push_back(frame);
        if (Input::GetMouseButtonUp(0)) {
            pointerUps.push_back(frame);
            releasedAt = Input::mousePositionViewport();
        }
        if (Input::GetKeyDown("o")) keyDowns.push_back(frame);
        if (Input::GetKeyUp("o")) keyUps.push_back(frame);
    }
    EXPECT_EQ(pointerDowns, (std::vector<uint64_t>{3}));
    EXPECT_EQ(pointerUps, (std::vector<uint64_t>{4}));
    // With two taps merged, the position is that of the later line.
    EXPECT_EQ(releasedAt, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(keyDowns, (std::vector<uint64_t>{7}));
    EXPECT_EQ(keyUps, (std::vector<uint64_t>{8}));
}

TEST_F(InputModuleTest, PointerKeysPressThePrimaryButtonButNotThePointer) {
    input->SetPointerKeys({"Space", "pad a"});
    input->PointerMove({0.3f, 0.7f});
    input->KeyDown("space");
    Frames pressed = PointerFrames(2);
    // GetMouseButton takes in the pointer keys, while GetPointer leaves them out.
    EXPECT_FALSE(Input::GetPointerDown()) << "a key has no position: the UI must not see a press";
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::mousePositionViewport(), (Vector2{0.3f, 0.7f}));
    input->KeyUp("space");
    input->KeyDown("pad a");
    input->KeyUp("pad a");
    input->KeyDown("return");  // not a pointer key here
    EXPECT_EQ(pressed, (Frames{"DH", "H"}));
    // Pad a going down counts as a new press, but the release of space does not show, because pad
    // a takes over the button. The tap's own release then comes one frame later.
    EXPECT_EQ(PointerFrames(3), (Frames{"DH", "U", ""})) << "space up as pad a goes down; pad a up";
}

TEST_F(InputModuleTest, PrimaryButtonIsUpOnlyOnceNothingHoldsIt) {
    input->SetPointerKeys({"space"});
    input->PointerDown({0.5f, 0.5f});
    input->KeyDown("space");
    engine.RunFrame();
    input->KeyUp("space");
    // The key is up but the pointer still holds the button, so no U may show until both are up.
    Frames mouseStillDown = PointerFrames(1);
    input->PointerUp({0.5f, 0.5f});
    EXPECT_EQ(mouseStillDown, (Frames{"H"}));
    EXPECT_EQ(PointerFrames(1), (Frames{"U"}));
}

TEST(InputWithoutModuleTest, NothingIsPressed) {
    // Asked before this test makes an engine, then with an engine that has no input module: either
    // way the queries must answer that nothing is pressed.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Engine engine;
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown("o"));
    EXPECT_EQ(Input::mousePosition(), Vector2{});
}
}  // namespace
