#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/EngineModule.h"
#include "engine/core/RandomGenerator.h"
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
//
// Given a human timing, it plays like a person instead: it aims at the middle of the best gap
// it sees coming (the moment within `aimHorizonSeconds` with the widest clearance, once a gap
// is there; on a board that opens none, after twice the patience, whatever is best) and
// presses off by a normal timing error. Like a person it goes for the apples: a safe moment that
// brings an apple within `appleReach` of the landing point wins over a wider gap without one.
// Each knife's error is drawn from its own generator seeded with `seed`, so a run replays per
// seed and the game's random numbers are left alone.
// Add it to the engine before the input module: it queues its taps in the same input step.
class AutoPlayer : public EngineModule {
public:
    struct HumanTiming {
        float errorSeconds = 0.034f;  // the error's standard deviation
        uint32_t seed = 0;
    };

    explicit AutoPlayer(InputModule& playerInput, std::optional<HumanTiming> human = std::nullopt);

    void SampleInput() override;

    // Degrees an item's centre must stay away from the landing point, by kind of item.
    static constexpr float knifeClearance = 13.0f;
    static constexpr float obstacleClearance = 19.0f;
    // Frames to wait on a screen before pressing its button (the board fills one item a frame).
    static constexpr int settleFrames = 30;
    // How long a waiting knife holds out for a clear landing point.
    static constexpr double patienceSeconds = 3.0;
    // How far ahead a human player looks for the best moment to throw.
    static constexpr float aimHorizonSeconds = 0.6f;
    // Degrees from the landing point within which a human player goes for an apple.
    static constexpr float appleReach = 10.0f;
    // A machine's estimate of the board grows less sure by this many degrees per second ahead.
    static constexpr float machineDoubtPerSecond = 20.0f;

private:
    struct TargetSample {
        float angle = 0;  // unwrapped, degrees
        double time = 0;
    };

    void FollowTarget(const TargetController& target);
    void PressButtons(GameManagerKnife& manager);
    void Throw(GameManagerKnife& manager);
    // Seconds from the press to the knife meeting the board.
    float FlightSeconds(const GameManagerKnife& manager) const;
    // Degrees by which the closest blocking item misses its clearance at the landing point over
    // the flight of a knife thrown `delay` seconds from now: 0 or more is clear. `doubt` degrees
    // per second of looking ahead are taken off.
    float LandingMargin(const GameManagerKnife& manager, float delay, float flightSeconds, float doubt) const;
    // Degrees from the landing point to the nearest apple on the rim, `seconds` from now.
    float AppleOffset(const GameManagerKnife& manager, float seconds) const;
    static float LandingAngle(const GameManagerKnife& manager);
    bool WorthThrowing(uint64_t knifeId, float margin);
    // The human player: true on the frame its press lands.
    bool HumanPressLands(const GameManagerKnife& manager, uint64_t knifeId, float flightSeconds);
    float NormalDraw();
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

    std::optional<HumanTiming> human;
    RandomGenerator timingErrors;
    // The human player's knife, the error of its press, and when the press lands once it is
    // committed (negative while the player still watches for the best moment).
    uint64_t aimedKnife = 0;
    double aimedSince = 0;
    float pressError = 0;
    double pressAt = -1;
};
