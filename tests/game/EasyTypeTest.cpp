/*
 * Checks the easing curves in two ways: against fixed values and against the rules that relate the
 * curves to each other. Both go through EasyType::MatchedLerpType, which maps a curve identifier
 * and a position t to a value. The table catches a wrong formula at chosen points, some of them
 * outside 0 to 1, while the family rules cover the segment in steps of 0.05. An identifier that
 * names no curve has to give t back unchanged.
 */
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

// Kept by hand: a curve added to LerpType has its ends tested only if it is also listed here.
const std::vector<LerpType> allCurves = {LerpType::Liner,          LerpType::EaseInQuad,  LerpType::EaseOutQuad,
                                         LerpType::EaseInOutQuad,  LerpType::EaseInCubic, LerpType::EaseOutCubic,
                                         LerpType::EaseInOutCubic, LerpType::EaseInQuart, LerpType::EaseOutQuart,
                                         LerpType::EaseInOutQuart, LerpType::EaseInQuint, LerpType::EaseOutQuint,
                                         LerpType::EaseInOutQuint};

// Identifies the table row in a failure message, which would otherwise show just the two differing
// values.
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
    // In-out curves use a scaled power in each half: the quad gives 2 * 0.25^2 = 0.125 at 0.25 and
    // 1 - 2 * 0.25^2 = 0.875 at 0.75. Past 1 it matters whether the power is even: an out curve is
    // 1 - (1 - t)^n, so at 1.1 the quad falls back to 1 - 0.01 = 0.99 while the cubic goes on to 1
    // + 0.001 = 1.001.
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

// The rules that tie the curves together, through the lookup the target uses: every curve
// rises across the segment, each "out" curve mirrors its "in" curve, each "in-out" curve is
// its "in" curve squeezed into the first half and mirrored in the second, and a higher power
// starts slower.
TEST(EasyType, CurvesRiseMirrorTheirFamilyAndSteepenWithTheirPower) {
    struct Family {
        const char* name;
        LerpType in, out, inOut;
    };
    // Ordered by rising power; the last loop of the test compares neighbours and depends on this
    // order.
    const Family families[] = {
        {"Quad", LerpType::EaseInQuad, LerpType::EaseOutQuad, LerpType::EaseInOutQuad},
        {"Cubic", LerpType::EaseInCubic, LerpType::EaseOutCubic, LerpType::EaseInOutCubic},
        {"Quart", LerpType::EaseInQuart, LerpType::EaseOutQuart, LerpType::EaseInOutQuart},
        {"Quint", LerpType::EaseInQuint, LerpType::EaseOutQuint, LerpType::EaseInOutQuint},
    };
    auto at = [](LerpType curve, float t) { return EasyType::MatchedLerpType(curve, t); };
    // Starts at 0.05 so that t - 0.05 does not drop below 0, and ends before 1, where the powers
    // are equal and the strict comparison between them would fail.
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
        SCOPED_TRACE(testing::Message() << "t=" << t);
        EXPECT_FLOAT_EQ(at(LerpType::Liner, t), t);
        for (const Family& f : families) {
            SCOPED_TRACE(f.name);
            EXPECT_NEAR(at(f.out, t), 1.0f - at(f.in, 1.0f - t), 1e-5f);
            // For the quad at t = 0.25 the in curve at 0.5 is 0.25, and half of it is 0.125; at t
            // = 0.75 the same 0.125 is taken from 1, giving 0.875.
            const float squeezed = t < 0.5f ? at(f.in, 2 * t) / 2 : 1.0f - at(f.in, 2 - 2 * t) / 2;
            EXPECT_NEAR(at(f.inOut, t), squeezed, 1e-5f);
            // Strictly less, so a flat stretch fails as well as a drop.
            for (LerpType curve : {f.in, f.out, f.inOut}) EXPECT_LT(at(curve, t - 0.05f), at(curve, t));
        }
        // At 0.5 the in curves give 0.25, 0.125, 0.0625 and 0.03125, each below the one before.
        for (std::size_t i = 1; i < std::size(families); ++i)
            EXPECT_LT(at(families[i].in, t), at(families[i - 1].in, t)) << families[i].name;
    }
}

TEST(EasyType, UnknownIdentifiersReturnTheirInput) {
    // 13 sits just past the thirteen curves when they are numbered from 0. Exact equality holds
    // because the input passes through without arithmetic.
    for (int value : {13, 100, -1})
        EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(value), 0.3f), 0.3f) << value;
}
