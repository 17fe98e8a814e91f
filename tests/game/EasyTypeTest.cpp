#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/EasyType.h"

namespace {
struct CurveValue {
    LerpType curve;
    float t;
    float expected;
};

const std::vector<LerpType> allCurves = {LerpType::Liner,          LerpType::EaseInQuad,  LerpType::EaseOutQuad,
                                         LerpType::EaseInOutQuad,  LerpType::EaseInCubic, LerpType::EaseOutCubic,
                                         LerpType::EaseInOutCubic, LerpType::EaseInQuart, LerpType::EaseOutQuart,
                                         LerpType::EaseInOutQuart, LerpType::EaseInQuint, LerpType::EaseOutQuint,
                                         LerpType::EaseInOutQuint};

std::string Describe(const CurveValue& c) {
    return "curve " + std::to_string(static_cast<int>(c.curve)) + " at t=" + std::to_string(c.t);
}
}  // namespace

TEST(EasyType, EveryCurveRunsFromZeroToOne) {
    for (LerpType curve : allCurves) {
        EXPECT_FLOAT_EQ(EasyType::MatchedLerpType(curve, 0.0f), 0.0f) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(EasyType::MatchedLerpType(curve, 1.0f), 1.0f) << static_cast<int>(curve);
    }
}

TEST(EasyType, ValuesInsideAndBeyondTheSegment) {
    const std::vector<CurveValue> table = {
        {LerpType::EaseInOutQuad, 0.5f, 0.5f},
        {LerpType::EaseInOutCubic, 0.5f, 0.5f},
        {LerpType::EaseInOutQuart, 0.5f, 0.5f},
        {LerpType::EaseInOutQuint, 0.5f, 0.5f},
        {LerpType::EaseInOutQuad, 0.25f, 0.125f},
        {LerpType::EaseInOutQuad, 0.75f, 0.875f},
        {LerpType::EaseInOutCubic, 0.25f, 0.0625f},
        {LerpType::EaseInOutCubic, 0.75f, 0.9375f},
        {LerpType::EaseInOutQuart, 0.25f, 0.03125f},
        {LerpType::EaseInOutQuart, 0.75f, 0.96875f},
        {LerpType::EaseInOutQuint, 0.25f, 0.015625f},
        {LerpType::EaseInOutQuint, 0.75f, 0.984375f},
        {LerpType::EaseOutQuad, 0.25f, 0.4375f},
        {LerpType::EaseOutQuad, 0.75f, 0.9375f},
        {LerpType::EaseInCubic, 0.5f, 0.125f},
        {LerpType::EaseOutCubic, 0.5f, 0.875f},
        {LerpType::EaseInQuart, 0.5f, 0.0625f},
        {LerpType::EaseOutQuart, 0.5f, 0.9375f},
        {LerpType::EaseInQuint, 0.5f, 0.03125f},
        {LerpType::EaseOutQuint, 0.5f, 0.96875f},
        // Not clamped above 1: the rotation relies on the "out" curves falling back a little.
        {LerpType::EaseInQuad, 1.1f, 1.21f},
        {LerpType::EaseOutQuad, 1.1f, 0.99f},
        {LerpType::EaseInOutQuad, 1.1f, 0.98f},
        {LerpType::EaseOutCubic, 1.1f, 1.001f},
        {LerpType::EaseOutQuart, 1.1f, 0.9999f},
        {LerpType::EaseInOutQuart, 1.1f, 0.9992f},
        {LerpType::Liner, 1.1f, 1.1f},
        {LerpType::Liner, -0.3f, -0.3f},
    };
    for (const CurveValue& c : table)
        EXPECT_NEAR(EasyType::MatchedLerpType(c.curve, c.t), c.expected, 1e-5f) << Describe(c);
}

TEST(EasyType, DispatchMatchesTheNamedFunctions) {
    using Fn = float (*)(float);
    const std::vector<std::pair<LerpType, Fn>> named = {{LerpType::Liner, EasyType::Liner},
                                                        {LerpType::EaseInQuad, EasyType::EaseInQuad},
                                                        {LerpType::EaseOutQuad, EasyType::EaseOutQuad},
                                                        {LerpType::EaseInOutQuad, EasyType::EaseInOutQuad},
                                                        {LerpType::EaseInCubic, EasyType::EaseInCubic},
                                                        {LerpType::EaseOutCubic, EasyType::EaseOutCubic},
                                                        {LerpType::EaseInOutCubic, EasyType::EaseInOutCubic},
                                                        {LerpType::EaseInQuart, EasyType::EaseInQuart},
                                                        {LerpType::EaseOutQuart, EasyType::EaseOutQuart},
                                                        {LerpType::EaseInOutQuart, EasyType::EaseInOutQuart},
                                                        {LerpType::EaseInQuint, EasyType::EaseInQuint},
                                                        {LerpType::EaseOutQuint, EasyType::EaseOutQuint},
                                                        {LerpType::EaseInOutQuint, EasyType::EaseInOutQuint}};
    for (const auto& [curve, fn] : named)
        for (float t : {0.1f, 0.37f, 0.5f, 0.81f, 1.05f})
            EXPECT_EQ(EasyType::MatchedLerpType(curve, t), fn(t)) << static_cast<int>(curve) << " at " << t;
}

TEST(EasyType, UnknownIdentifiersReturnTheirInput) {
    for (int value : {13, 100, -1})
        EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(value), 0.3f), 0.3f) << value;
}
