// The shared generator's ranges and its reproducibility from a seed.
#include <climits>
#include <set>

#include "EngineTestWorld.h"

namespace {

TEST(RandomGeneratorTest, IntegerRangeExcludesMaxAndGivesMinWhenEmpty) {
    struct Case {
        int min, max;
        std::set<int> all;  // every value that may come, all of which should come
    };
    // The first two cases have no room between min and max: [5, 5) is empty and [7, 3) is
    // reversed, and both must give min rather than fail or swap the bounds.
    const Case cases[] = {
        {5, 5, {5}}, {7, 3, {7}}, {0, 1, {0}}, {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}},
    };
    RandomGenerator random(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i) seen.insert(random.Range(c.min, c.max));
        // Set equality checks both directions: a stray value such as max adds an element, and a
        // value that never came leaves one out. With at most four possible values, 10000 draws
        // leave practically no chance of missing one.
        EXPECT_EQ(seen, c.all);
    }
    // The width of this range is 2^32 - 1, which does not fit in an int, so a range computed as a
    // signed max - min would overflow here.
    for (int i = 0; i < 10000; ++i) {
        int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomGeneratorTest, UnitFromBitsReachesBothEnds) {
    struct Case {
        uint32_t bits;
        float unit;
    };
    // The last two inputs share their low 24 bits and must give the same unit, exactly 1. Together
    // with 0x800000 below, this fits dividing those bits by 0xFFFFFF: 8388608 / 16777215 is about
    // 0.50000003, within the tolerance.
    for (Case c : {Case{0, 0.0f}, Case{0xFFFFFF, 1.0f}, Case{0xFFFFFFFF, 1.0f}}) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(RandomGenerator::UnitFromBits(c.bits), c.unit);
    }
    EXPECT_NEAR(RandomGenerator::UnitFromBits(0x800000), 0.5f, 1e-6f);
}

TEST(RandomGeneratorTest, FloatDrawsStayInsideClosedRanges) {
    struct Case {
        float min, max;
    };
    RandomGenerator random(99);
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{-5, -4.5f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        for (int i = 0; i < 10000; ++i) {
            float v = random.Range(c.min, c.max);
            EXPECT_GE(v, c.min);
            EXPECT_LE(v, c.max);
        }
    }
    // Starting reversed lets the first draw set both values, whatever it is.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomGeneratorTest, InitStateReplaysTheSameSequence) {
    auto draw = [](RandomGenerator& r) {
        std::vector<uint32_t> v;
        for (int i = 0; i < 16; ++i) v.push_back(r.NextUInt());
        return v;
    };
    RandomGenerator a(0), b(7);
    a.InitState(42);
    b.InitState(42);
    EXPECT_EQ(draw(a), draw(b));
    b.InitState(43);
    EXPECT_NE(draw(a), draw(b));
    RandomGenerator zero(0);
    EXPECT_NE(zero.NextUInt(), zero.NextUInt()) << "a zero seed still moves";
}

TEST_F(EngineTestWorld, SharedRandomFollowsTheEngineSeedAndInitState) {
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0, 1000));
    // The old engine is destroyed before the next is built, so the two never exist at once. The
    // second sequence then has to come from the seeding done for the new engine, not from draws
    // carried over.
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{});
    std::vector<int> second;
    for (int i = 0; i < 8; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    Random::InitState(5);
    float a = Random::value();
    Random::InitState(5);
    EXPECT_EQ(Random::value(), a);
}

}  // namespace
