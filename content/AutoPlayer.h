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
// knifeUpSpeed, advanced one physics step per frame as the knife moves). On a board that
// never clears it waits `patienceSeconds`, remembering the best moment it saw, then throws at
// the first moment as good; at twice the patience it throws whatever the board.
// Add it to the engine before the input module: it queues its taps in the same input step.
class AutoPlayer : public EngineModule {
public:
    explicit AutoPlayer(InputModule& playerInput) : input(playerInput) {}

    void SampleInput() override;

    // Degrees an item's centre must stay away from the landing point, by kind of item.
    static constexpr float knifeClearance = 13.0f;
    static constexpr float obstacleClearance = 19.0f;
    // Frames to wait on a screen before pressing its button (the board fills one item a frame).
    static constexpr int settleFrames = 30;
    // How long a waiting knife holds out for a clear landing point.
    static constexpr double patienceSeconds = 3.0;

private:
    struct TargetSample {
        float angle = 0;  // unwrapped, degrees
        double time = 0;
    };

    void FollowTarget(const TargetController& target);
    void PressButtons(GameManagerKnife& manager);
    void ThrowWhenClear(GameManagerKnife& manager);
    // Degrees by which the closest blocking item misses its clearance at the landing point over
    // the flight: 0 or more is clear.
    float LandingMargin(const GameManagerKnife& manager, float flightSeconds) const;
    bool WorthThrowing(uint64_t knifeId, float margin);
    float PredictedTurn(float seconds) const;
    bool TapIfShown(const GameObject* button);
    void Tap(Vector2 viewport);

    InputModule& input;
    uint64_t managerId = 0;
    int framesOnScreen = 0;
    std::array<TargetSample, 3> samples{};
    int sampleCount = 0;
    // The knife held back for a clear board, since when (and up to which frame), the best margin.
    uint64_t waitingKnife = 0;
    uint64_t lastWaitingFrame = 0;
    double waitingSince = 0;
    float bestMargin = 0;
};
