// Every end of every tuning range the scene data's validator accepts is a playable game: with
// the tuning value at that end (the target placed where the validator allows), the built-in
// player finishes a stage of the real tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/RunTally.h"
#include "content/SceneDataValidator.h"
#include "tests/scenarios/GameScenario.h"

namespace {
using V = SceneDataValidator;

// One case of the suite: `set` edits a copy of the scene data in place, and `name` ends up in the
// test's name, so it has to be unique and hold only letters, digits or underscores.
struct TuningEnd {
    const char* name;
    std::function<void(SceneData&)> set;
};

// gtest finds this by argument lookup when it prints a parameter; without it a failure would show
// the struct's raw bytes.
void PrintTo(const TuningEnd& end, std::ostream* out) { *out << end.name; }

// The target sits where both radius ends allow it, so the other ends keep its place valid.
void PlaceTarget(SceneTuning& t, float radius, float x, float y) {
    t.targetRadius = radius;
    t.targetPosition = {x, y};
}

const TuningEnd ends[] = {
    {"SlowestKnife", [](SceneData& d) { d.tuning.knifeUpSpeed = V::slowestKnife; }},
    {"FastestKnife", [](SceneData& d) { d.tuning.knifeUpSpeed = V::fastestKnife; }},
    {"ShortestKnifeDelay", [](SceneData& d) { d.tuning.knifeDelayTime = V::shortestKnifeDelay; }},
    {"LongestKnifeDelay", [](SceneData& d) { d.tuning.knifeDelayTime = V::longestKnifeDelay; }},
    {"SmallestTarget", [](SceneData& d) { PlaceTarget(d.tuning, V::smallestTargetRadius, 0, 3); }},
    {"LargestTarget", [](SceneData& d) { PlaceTarget(d.tuning, V::largestTargetRadius, 0, 3); }},
    {"TargetFarLeft",
     [](SceneData& d) {
         // The sideways limit is a multiple of the radius, so it is worked out from the same
         // radius the target is given.
         PlaceTarget(d.tuning, V::largestTargetRadius, -V::largestTargetRadius * V::farthestTargetSide, 3);
     }},
    {"TargetFarRight",
     [](SceneData& d) {
         PlaceTarget(d.tuning, V::largestTargetRadius, V::largestTargetRadius * V::farthestTargetSide, 3);
     }},
    {"TargetLowest",
     [](SceneData& d) {
         // The centre is one radius above the limit, which puts the target's bottom edge exactly
         // on it.
         PlaceTarget(d.tuning, V::largestTargetRadius, 0, V::lowestTargetRim + V::largestTargetRadius);
     }},
    {"TargetHighest",
     [](SceneData& d) {
         PlaceTarget(d.tuning, V::largestTargetRadius, 0, V::visibleHalfHeight - V::largestTargetRadius);
     }},
    {"ShortestTurns", [](SceneData& d) { d.tuning.minRotatingAngle = d.tuning.maxRotatingAngle = 1; }},
    {"LongestTurns", [](SceneData& d) { d.tuning.minRotatingAngle = d.tuning.maxRotatingAngle = V::longestTurn; }},
    {"NoBrokenPieces",
     [](SceneData& d) {
         d.tuning.brokenPieceCount = 0;
         // The rows keep their own lists of pieces, which a count of zero does not empty.
         for (NormalStateConfig& row : d.normalStates) row.BrokenPiece_normal.clear();
     }},
    {"MostBrokenPieces", [](SceneData& d) { d.tuning.brokenPieceCount = V::mostBrokenPieces; }},
    {"OnePageDot", [](SceneData& d) { d.tuning.pageDotCount = 1; }},
    {"MostPageDots", [](SceneData& d) { d.tuning.pageDotCount = V::mostPageDots; }},
};

class TuningRangeEnd : public GameScenario, public ::testing::WithParamInterface<TuningEnd> {};

TEST_P(TuningRangeEnd, PlaysAStageToItsEnd) {
    SceneData data = RealSceneData();
    GetParam().set(data);
    // A refused end stops the test here, before a game is built from it.
    ASSERT_NO_THROW(SceneDataValidator("scene.json").Validate(data)) << "the validator refuses this end";
    // Assignment alone would build the new game while the old one still lived; the reset ends the
    // old one first.
    game.reset();
    game = std::make_unique<HeadlessGame>(folder, data, true, 7, screen);
    constexpr int aMinute = 60 * 60;
    // The limit turns a stage that never ends into a failure, and the counts tell a player who
    // never threw from one who kept failing.
    EXPECT_TRUE(game->RunUntil([&] { return game->tally().stages() >= 1; }, aMinute))
        << "no stage ended: " << game->tally().throws() << " throws, " << game->tally().fails() << " fails";
}

// The generator replaces gtest's numbering, giving names such as
// Ends/TuningRangeEnd.PlaysAStageToItsEnd/SlowestKnife.
INSTANTIATE_TEST_SUITE_P(Ends, TuningRangeEnd, ::testing::ValuesIn(ends),
                         [](const auto& instance) { return std::string(instance.param.name); });
}  // namespace
