/*
 * Checks what a single ray reports: the collider, its transform, the distance and the point. Most
 * situations are rows of a table; one parameterised test builds the row's objects, sets the
 * start-inside option, casts the ray and compares the hit. The tests after the table cover what a
 * row can't express, such as moving a collider between two rays, turning a parent, or having no
 * physics module. No table case steps the world, so colliders must be visible to rays as soon as
 * they are created.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace {
struct RayCase {
    const char* name;
    // Called from the test body, so the table itself can be constant while each case fills a fresh
    // engine. It uses the fixture's helpers from outside the class, which needs them to be public.
    std::function<void(PhysicsTest&)> build;
    bool queriesStartInColliders;
    Vector2 origin, direction;
    float distance;
    // Also decides which checks run: for a null name the expected distance and point are not
    // compared.
    const char* expectedObject;  // null: nothing is hit
    float expectedDistance;
    Vector2 expectedPoint;
};
// Shown by gtest when a case fails.
void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

class PhysicsRaycastTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

constexpr float kSqrt2 = 1.41421356f;

const RayCase kRayCases[] = {
    {"CircleFromBelow",
     [](PhysicsTest& t) {
         t.Circle("circle", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "circle",
     4,
     {0, 4}},
    {"BoxFromTheSide",
     [](PhysicsTest& t) {
         // Centre (5, 1) and size (2, 4) span x from 4 to 6 and y from -1 to 3, so a ray along y =
         // 0 enters at x = 4, away from the middle of the side.
         t.Box("box", {5, 1}, {2, 4});
     },
     true,
     {0, 0},
     {1, 0},
     10,
     "box",
     4,
     {4, 0}},
    {"TurnedBoxMeetsItsCorner",
     [](PhysicsTest& t) {
         auto* box = t.Box("box", {0, 5}, {2, 2});
         // Half a side is 1, which puts the corner sqrt(2) from the centre. The ray meets it at 5
         // - 1.414 = 3.586; an unturned box would give 4.
         box->transform()->SetEulerAngles({0, 0, 45});
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "box",
     5 - kSqrt2,
     {0, 5 - kSqrt2}},
    {"EdgeFromBelow",
     [](PhysicsTest&) {
         GameObject::Create("edge")->AddComponent<EdgeCollider2D>()->SetPoints({{-1, 3}, {1, 3}});
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "edge",
     3,
     {0, 3}},
    {"EdgeFromAboveToo",
     [](PhysicsTest&) {
         GameObject::Create("edge")->AddComponent<EdgeCollider2D>()->SetPoints({{-1, 3}, {1, 3}});
     },
     true,
     {0, 6},
     {0, -1},
     10,
     "edge",
     3,
     {0, 3}},
    {"ScaledCircleIsLarger",
     [](PhysicsTest& t) {
         // The scale makes the radius 0.5 * 2 = 1, hence 5 - 1 = 4. Ignoring the scale would give
         // 4.5.
         auto* c = t.Circle("circle", {0, 5}, 0.5f);
         c->transform()->SetLocalScale({2, 2, 1});
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "circle",
     4,
     {0, 4}},
    {"NearestWinsWhateverTheOrder",
     [](PhysicsTest& t) {
         // The farther circle is created first, so a ray that settled for the first collider
         // created would report 7 instead of 3.
         t.Circle("far", {0, 8}, 1);
         t.Circle("near", {0, 4}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "near",
     3,
     {0, 3}},
    {"TriggersAreSeen",
     [](PhysicsTest& t) {
         t.Circle("trigger", {0, 5}, 1)->SetIsTrigger(true);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "trigger",
     4,
     {0, 4}},
    {"StartInsideReportedAtZero",
     [](PhysicsTest& t) {
         // The ray starts inside this box, so the box is the nearest hit, with distance 0 and the
         // origin itself as the point.
         t.Box("own", {0, 0}, {1, 2});
         t.Circle("target", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "own",
     0,
     {0, 0}},
    {"StartInsideSkippedWhenOptionOff",
     [](PhysicsTest& t) {
         t.Box("own", {0, 0}, {1, 2});
         t.Circle("target", {0, 5}, 1);
     },
     false,
     {0, 0},
     {0, 1},
     10,
     "target",
     4,
     {0, 4}},
    {"StartInsideCircleSkippedWhenOptionOff",
     [](PhysicsTest& t) {
         t.Circle("own", {0, 0}, 1);
         t.Box("target", {0, 5}, {2, 2});
     },
     false,
     {0, 0},
     {0, 1},
     10,
     "target",
     4,
     {0, 4}},
    {"IgnoreRaycastLayerIsInvisible",
     [](PhysicsTest& t) {
         // If its layer were not ignored, this circle would be hit first, at 3 - 1 = 2.
         t.Circle("apple", {0, 3}, 1)->gameObject()->layer = LayerMask::IgnoreRaycast;
         t.Circle("target", {0, 7}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "target",
     6,
     {0, 6}},
    {"IgnoredLayerIsNotReportedFromInsideEither",
     [](PhysicsTest& t) {
         t.Box("own", {0, 0}, {1, 2})->gameObject()->layer = LayerMask::IgnoreRaycast;
         t.Circle("target", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "target",
     4,
     {0, 4}},
    {"SwitchedOffColliderIsNotHit",
     [](PhysicsTest& t) {
         t.Circle("off", {0, 3}, 1)->SetEnabled(false);
         t.Circle("target", {0, 7}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "target",
     6,
     {0, 6}},
    {"InactiveObjectIsNotHit",
     [](PhysicsTest& t) {
         t.Circle("inactive", {0, 3}, 1)->gameObject()->SetActive(false);
         t.Circle("target", {0, 7}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     10,
     "target",
     6,
     {0, 6}},
    {"NothingInTheWay",
     [](PhysicsTest& t) {
         t.Circle("circle", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, -1},
     10,
     nullptr,
     0,
     {}},
    {"TooShort",
     [](PhysicsTest& t) {
         // The surface is 4 away but the ray ends at 3.5, so reaching towards the circle is not
         // enough.
         t.Circle("circle", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, 1},
     3.5f,
     nullptr,
     0,
     {}},
    {"ZeroDirection",
     [](PhysicsTest& t) {
         t.Circle("circle", {0, 5}, 1);
     },
     true,
     {0, 0},
     {0, 0},
     10,
     nullptr,
     0,
     {}},
};

TEST_P(PhysicsRaycastTable, ReportsTheNearestVisibleCollider) {
    const RayCase& c = GetParam();
    c.build(*this);
    // Set for every case, including those where it makes no difference, so no row depends on the
    // default.
    Physics2D::SetQueriesStartInColliders(c.queriesStartInColliders);
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance);
    if (!c.expectedObject) {
        // The message is evaluated only when the expectation fails, so the collider is not touched
        // for a proper miss.
        EXPECT_FALSE(hit) << hit.collider->gameObject()->name;
        return;
    }
    // Must stop the test here, since the next lines go through the hit's collider.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, c.expectedObject);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.expectedPoint.x, 1e-3f);
    EXPECT_NEAR(hit.point.y, c.expectedPoint.y, 1e-3f);
}

// The row's name becomes part of the test name. GoogleTest wants these unique and made of letters,
// digits and underscores, so no spaces in the table.
INSTANTIATE_TEST_SUITE_P(PhysicsRays, PhysicsRaycastTable, ::testing::ValuesIn(kRayCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, RaySeesTransformChangesBeforeTheNextStep) {
    CircleCollider2D* circle = Circle("circle", {0, 5}, 1);
    Step();
    // No step follows the move or the scaling below. The ray must still find the surface at 8 - 1
    // = 7, and then at 8 - 3 = 5 once the radius is tripled.
    circle->transform()->SetPosition({0, 8, 0});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
    circle->transform()->SetLocalScale({3, 3, 1});
    hit = Physics2D::Raycast({0, 0}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

TEST_F(PhysicsTest, RayHitsColliderTurningWithItsParent) {
    GameObject* target = Object("target", {0, 0});
    Box("rim", {2, 0}, {0.5f, 0.5f}, target->transform());
    target->transform()->SetEulerAngles({0, 0, 90});  // the rim item is now straight above
    // The turn carries the box from (2, 0) to (0, 2). Its half size is 0.25, so its lower side is
    // at y = 1.75. Only the parent was changed.
    RaycastHit2D hit = Physics2D::Raycast({0, 0.5f}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "rim");
    EXPECT_NEAR(hit.point.y, 1.75f, 1e-3f);
}

TEST(PhysicsWithoutModule, RayHitsNothing) {
    Engine engine;
    GameObject::Create("circle")->AddComponent<CircleCollider2D>();
    EXPECT_FALSE(Physics2D::Raycast({0, -3}, {0, 1}, 10));
}
}  // namespace

namespace {
TEST_F(PhysicsTest, WorldRadiusIsWhereRaysMeetAScaledCircle) {
    CircleCollider2D* circle = Circle("target", {0, 0}, 0.5f);
    // The factors are 3 and 2 in size, so the radius is 0.5 * 3 = 1.5. The ray below must agree
    // with WorldRadius and meet the circle at y = -1.5.
    circle->transform()->SetLocalScale({-3, 2, 1});
    EXPECT_FLOAT_EQ(circle->WorldRadius(), 1.5f) << "the larger scale, whatever its sign";
    RaycastHit2D hit = Physics2D::Raycast({0, -10}, Vector2::up(), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, -circle->WorldRadius(), 1e-3f);
}
}  // namespace
