#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector2.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PressState.h"

// The input of one engine. SDL-free: the window code (or a test) queues raw events at any time
// between frames; SampleInput() folds them into this frame's state, which Input reads.
//
// A touch screen reaches us twice through SDL: as touch events and as mouse events that SDL
// emulates from them. The window code passes the touches to TouchDown/TouchUp/TouchMove and
// flags the emulated mouse events, which are dropped, so a touch never counts twice.
class InputModule : public EngineModule {
public:
    // A raw event as the frame takes it in, in arrival order (touches already made pointer events).
    struct RawEvent {
        enum class Kind { PointerDown, PointerUp, PointerMove, Wheel, KeyDown, KeyUp };
        Kind kind{};
        Vector2 viewport{};
        float wheel = 0;
        std::string key{};
    };

    explicit InputModule(Vector2 playAreaPixels);

    void SetPlayAreaPixels(Vector2 size);
    Vector2 PlayAreaPixels() const { return playArea; }

    // Primary pointer (left mouse button), positions in 0..1 of the frame, origin bottom-left.
    void PointerDown(Vector2 viewport, bool fromTouchEmulation = false);
    void PointerUp(Vector2 viewport, bool fromTouchEmulation = false);
    void PointerMove(Vector2 viewport, bool fromTouchEmulation = false);
    // Fingers: the first finger down while no pointer is held is the primary pointer; other
    // fingers are ignored until it lifts.
    void TouchDown(Vector2 viewport, int64_t finger = 0);
    void TouchUp(Vector2 viewport, int64_t finger = 0);
    void TouchMove(Vector2 viewport, int64_t finger = 0);
    void Wheel(float delta);
    // Lower-case key names; a key already held (auto-repeat) does not press again.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);

    // Keys that press the primary button as the pointer does (a desktop's or a gamepad's stand-in
    // for a tap): Input's mouse-button queries see them, the pointer's position and the UI's
    // presses (PointerWentDown) do not, so a key never clicks a button under a resting mouse.
    void SetPointerKeys(std::vector<std::string> keys);

    // Replaces the scripted presses; their frame numbers and times refer to the running engine.
    void SetScript(InputScript script);

    // Sees every raw event SampleInput takes in, in its frame (a recorder); empty: none.
    void SetObserver(std::function<void(const RawEvent&)> observer) { observe = std::move(observer); }

    void SampleInput() override;

    // This frame's state of the pointer itself (what the UI hit-tests).
    bool PointerWentDown() const { return pointer.wentDown(); }
    bool PointerHeld() const { return pointer.held(); }
    bool PointerWentUp() const { return pointer.wentUp(); }
    // The primary button: the pointer or a pointer key (what Input's mouse-button queries report).
    bool PrimaryWentDown() const;
    bool PrimaryHeld() const;
    bool PrimaryWentUp() const;
    Vector2 PointerViewport() const { return pointerViewport; }
    Vector2 PointerPixels() const;
    float ScrollDelta() const { return scrollDelta; }
    bool KeyWentDown(const std::string& key) const;
    bool KeyHeld(const std::string& key) const;
    bool KeyWentUp(const std::string& key) const;

private:
    void QueueScriptedPresses();
    void QueuePress(const InputScript::Press& press);
    void Apply(const RawEvent& event);
    void ForgetIdleKeys();
    const PressState* FindKey(const std::string& key) const;
    bool AnyPointerKey(bool (PressState::*flag)() const) const;

    Vector2 playArea;
    std::vector<RawEvent> queue;
    PressState pointer;
    Vector2 pointerViewport;
    std::optional<Vector2> releasePosition;  // of a release held back to the next frame
    std::optional<int64_t> primaryFinger;
    float scrollDelta = 0;
    std::map<std::string, PressState> keys;
    std::vector<std::string> pointerKeys;
    std::function<void(const RawEvent&)> observe;

    std::vector<InputScript::Press> framePresses;  // by frame
    std::vector<InputScript::Press> timePresses;   // by time
    size_t nextFramePress = 0;
    size_t nextTimePress = 0;
};
