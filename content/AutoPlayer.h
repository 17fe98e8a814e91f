#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector2.h"

class GameManagerKnife;
class GameObject;
class InputModule;
class TargetController;

// A built-in player for --autoplay. It only taps, through the input module, as a player would:
// Play and Restart where those buttons are on screen, and the screen to throw. It throws when
// the landing point at the bottom of the target will be clear of blocking items when the knife
// gets there: it reads the items' angles on the target, estimates the target's turn speed and
// its change from the last frames, and predicts the board over the knife's flight (distance /
// knifeUpSpeed, advanced one physics step per frame as the knife moves).
// Add it to the engine before the input module: it queues its taps in the same input step.
class AutoPlayer : public EngineModule {
public:
    explicit AutoPlayer(InputModule& input) : input(input) {}

    void SampleInput() override;

    // Degrees an item's centre must stay away from the landing point, by kind of item.
    static constexpr float knifeClearance = 13.0f;
    static constexpr float obstacleClearance = 19.0f;
    // Frames to wait on a screen before pressing its button (the board fills one item a frame).
    static constexpr int settleFrames = 30;

private:
    struct TargetSample {
        float angle = 0;  // unwrapped, degrees
        double time = 0;
    };

    void FollowTarget(const TargetController& target);
    void PressButtons(GameManagerKnife& manager);
    void ThrowWhenClear(GameManagerKnife& manager);
    bool LandingClear(const GameManagerKnife& manager, float flightSeconds) const;
    float PredictedTurn(float seconds) const;
    bool TapIfShown(const GameObject* button);
    void Tap(Vector2 viewport);

    InputModule& input;
    uint64_t managerId = 0;
    int framesOnScreen = 0;
    std::array<TargetSample, 3> samples{};
    int sampleCount = 0;
};
