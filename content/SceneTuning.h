#pragma once
#include <array>
#include <cstdint>
#include <string>

// Editor-set values of the two scenes. Colours are RGBA in 0..1; lengths are world units.
struct SceneTuning {
    float knifeUpSpeed = 30.0f;
    float knifeDelayTime = 0.1f;
    std::array<float, 4> knifeDisableColor{0.2f, 0.2f, 0.2f, 0.5f};
    std::array<float, 4> knifeEnableColor{1.0f, 1.0f, 1.0f, 1.0f};
    // 0 plays the game normally; a stage number replays that stage forever.
    std::int32_t testingState = 0;
    std::array<float, 2> targetPosition{0.0f, 2.2f};
    float targetRadius = 1.6f;
    std::int32_t minRotatingAngle = 50;
    // Excluded: with 360 a segment turns at most 359 degrees.
    std::int32_t maxRotatingAngle = 360;
    // Piece objects under the target; a normal row may give at most this many piece pictures.
    std::int32_t brokenPieceCount = 4;
    // Dots of each page-indicator group: normal stages shown towards the next boss.
    std::int32_t pageDotCount = 5;
    std::array<float, 4> curtainColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The store listing the challenge message links to (a host name).
    std::string storeWebHost = "play.google.com";
    // The shop's previews of a locked and of an unlocked knife are tinted with these.
    std::array<float, 4> shopLockedColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> shopUnlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
};
