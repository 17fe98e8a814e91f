// World and local poses through parents, re-parenting, Euler angles and child order.
#include "EngineTestWorld.h"

#include <functional>

namespace {

// Compares component by component, so a failure names the axis that is off; the tolerance absorbs
// the rounding of composed rotations.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A local pose that turns about z only, so expected values can be worked out by hand in the x-y
// plane.
struct Pose {
    Vector3 position;
    float zDegrees;
    Vector3 scale;
};

void Apply(Transform* t, const Pose& p) {
    t->SetLocalPosition(p.position);
    t->SetLocalEulerAngles({0, 0, p.zDegrees});
    t->SetLocalScale(p.scale);
}

class TransformTest : public EngineTestWorld {
public:
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

// Goes local to world and back again for each case. In "all three" the child's (1, 0) is scaled to
// (2, 0), turned by 90 degrees to (0, 2) and moved by (2, 1) to (2, 3); its angle is 90 + 300 =
// 390, read as 30.
TEST_F(TransformTest, WorldAndLocalRoundTripThroughParents) {
    struct Case {
        const char* name;
        Pose parent;
        Pose child;
        Vector3 childWorld;
        float childWorldZ;
    };
    const Case cases[] = {
        {"translation", {{2, 1, 0}, 0, {1, 1, 1}}, {{1, 0, 0}, 0, {1, 1, 1}}, {3, 1, 0}, 0},
        {"rotation", {{0, 0, 0}, 90, {1, 1, 1}}, {{1, 0, 0}, 10, {1, 1, 1}}, {0, 1, 0}, 100},
        {"scale", {{0, 0, 0}, 0, {2, 3, 1}}, {{1, 1, 0}, 0, {1, 1, 1}}, {2, 3, 0}, 0},
        {"all three", {{2, 1, 0}, 90, {2, 2, 1}}, {{1, 0, 0}, 300, {1, 1, 1}}, {2, 3, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = Make("parent");
        Transform* child = Make("child", parent);
        Apply(parent, c.parent);
        Apply(child, c.child);
        ExpectNear(child->position(), c.childWorld);
        EXPECT_NEAR(child->eulerAngles().z, c.childWorldZ, 1e-3);
        ExpectNear(parent->InverseTransformPoint(child->position()), c.child.position);
        // Setting the world pose gives back the same local one.
        child->SetPosition(c.childWorld);
        // The parent's turn has to be taken out again: a world angle of 30 under a parent at 90 is
        // -60, which reads back as 300.
        child->SetEulerAngles({0, 0, c.childWorldZ});
        ExpectNear(child->localPosition(), c.child.position);
        EXPECT_NEAR(child->localEulerAngles().z, c.child.zDegrees, 1e-3);
        // The plain product holds because no case combines a turn with a parent scaled unevenly in
        // x and y.
        ExpectNear(child->lossyScale(), Vector3::Scale(c.parent.scale, c.child.scale));
    }
}

// Moves the same pose under a shifted, turned and doubled parent twice: once the world values must
// survive and the local ones adapt, once the other way round.
TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose) {
    Transform* parent = Make("parent");
    Apply(parent, {{5, 0, 0}, 90, {2, 2, 1}});
    for (bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world stays" : "local stays");
        Transform* t = Make("moved");
        Apply(t, {{1, 0, 0}, 30, {1, 1, 1}});
        t->SetParent(parent, worldStays);
        EXPECT_EQ(t->parent(), parent);
        if (worldStays) {
            ExpectNear(t->position(), {1, 0, 0});
            EXPECT_NEAR(t->eulerAngles().z, 30, 1e-3);
            // To stay at one in the world, the local scale has to cancel the parent's 2 in x and
            // y.
            ExpectNear(t->lossyScale(), Vector3::one());
        } else {
            ExpectNear(t->localPosition(), {1, 0, 0});
            ExpectNear(t->position(), {5, 2, 0});  // parent scales (1, 0) to (2, 0) and turns it to (0, 2)
            EXPECT_NEAR(t->eulerAngles().z, 120, 1e-3);
        }
        t->SetParent(nullptr, true);
        EXPECT_EQ(t->parent(), nullptr);
    }
}

// The world pose is kept between reads: every change up the chain, and every new parent, must
// still show in the next read.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeUpTheChain) {
    // Stays apart from the chain until a later step puts the grandparent under it, so its offset
    // of 10 must not show before then.
    Transform* holder = Make("holder");
    holder->SetLocalPosition({10, 0, 0});
    Transform* grand = Make("grand");
    Transform* parent = Make("parent", grand);
    Transform* child = Make("child", parent);
    parent->SetLocalPosition({1, 0, 0});
    child->SetLocalPosition({1, 0, 0});
    // The steps build on one another: each expected pose assumes that all earlier changes are
    // still in place, so their order matters.
    struct Step {
        const char* name;
        std::function<void()> change;
        Vector3 position;
        float zDegrees;
        Vector3 scale;
    };
    const Step steps[] = {
        {"before any change", [] {}, {2, 0, 0}, 0, {1, 1, 1}},
        {"grandparent moves",
         [&] {
             grand->SetLocalPosition({0, 5, 0});
         },
         {2, 5, 0},
         0,
         {1, 1, 1}},
        {"parent turns",
         [&] {
             // The parent stands at (1, 5) in the world; the child's (1, 0) turns to (0, 1) and
             // lands at (1, 6).
             parent->SetLocalEulerAngles({0, 0, 90});
         },
         {1, 6, 0},
         90,
         {1, 1, 1}},
        {"parent grows",
         [&] {
             // Now (1, 0) doubles to (2, 0) before it turns to (0, 2), which puts the child at (1,
             // 7).
             parent->SetLocalScale({2, 2, 1});
         },
         {1, 7, 0},
         90,
         {2, 2, 1}},
        {"child moves to the grandparent", [&] { child->SetParent(grand, false); }, {1, 5, 0}, 0, {1, 1, 1}},
        {"grandparent gets a parent", [&] { grand->SetParent(holder, false); }, {11, 5, 0}, 0, {1, 1, 1}},
        {"child leaves its parents", [&] { child->SetParent(nullptr, false); }, {1, 0, 0}, 0, {1, 1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The first read after a change must not return the old kept pose; the second, with
        // nothing changed in between, must agree with it.
        for (int read = 0; read < 2; ++read) {
            ExpectNear(child->position(), step.position);
            EXPECT_NEAR(child->eulerAngles().z, step.zDegrees, 1e-3);
            ExpectNear(child->lossyScale(), step.scale);
        }
    }
}

// Angles may be set outside one turn but read back wrapped: -90 gives 270 and 450 gives 90. Each
// case is set on the same transform, so nothing of the previous angles may linger.
TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 set;
        Vector3 read;
    };
    const Case cases[] = {
        {{0, 0, 90}, {0, 0, 90}},       {{0, 0, -90}, {0, 0, 270}},       {{0, 0, 450}, {0, 0, 90}},
        {{0, 0, -360}, {0, 0, 0}},      {{0, 0, 359.5f}, {0, 0, 359.5f}}, {{0, 0, 180}, {0, 0, 180}},
        {{-10, 0, 0}, {350, 0, 0}},     {{0, 45, 0}, {0, 45, 0}},         {{10, 20, 30}, {10, 20, 30}},
        {{0, -30, -45}, {0, 330, 315}},
    };
    Transform* t = Make("t");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        t->SetEulerAngles(c.set);
        Vector3 e = t->eulerAngles();
        // The range is checked without a tolerance, as the comparison on the circle below would
        // accept 360 in place of 0.
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // An angle just under 360 may read as a hair below it or as 0: compare on the circle.
        for (auto [got, want] : {std::pair{e.x, c.read.x}, std::pair{e.y, c.read.y}, std::pair{e.z, c.read.z}}) {
            // With 359.999 read and 0 wanted the plain difference is 359.999, but the short way
            // round is 0.001.
            float diff = std::fabs(got - want);
            EXPECT_LT(std::min(diff, 360.0f - diff), 1e-2f) << got << " vs " << want;
        }
    }
}

TEST_F(TransformTest, TinyNegativeAngleNeverReads360) {
    Transform* t = Make("t");
    // Adding 360 to this in single precision rounds to exactly 360, since neighbouring floats
    // there lie about 0.00003 apart; wrapping by addition alone would break the range.
    t->SetEulerAngles({0, 0, -0.00001f});
    EXPECT_LT(t->eulerAngles().z, 360.0f);
    EXPECT_GE(t->eulerAngles().z, 0.0f);
}

TEST_F(TransformTest, RotateTurnsAboutAnAxisInOwnSpace) {
    Transform* t = Make("t");
    t->SetEulerAngles({0, 0, 90});  // own x now points along world y
    t->Rotate(Vector3::right(), 90);
    ExpectNear(t->up(), {0, 0, 1});  // about own x, not world x (which would give (-1, 0, 0))
    ExpectNear(t->right(), {0, 1, 0});

    Transform* spinner = Make("spinner");
    // Five turns of -30 add up to -150, which reads as 210.
    for (int i = 0; i < 5; ++i) spinner->Rotate(Vector3::forward(), -30);
    EXPECT_NEAR(spinner->eulerAngles().z, 210, 1e-3);
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    Transform* parent = Make("parent");
    Transform* a = Make("a", parent);
    Transform* b = Make("b", parent);
    Transform* c = Make("c", parent);
    // Spells out the children in index order, so one string comparison checks both their count and
    // their sequence.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->gameObject()->name;
        return s;
    };
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    b->SetParent(nullptr);
    EXPECT_EQ(names(), "ac");
    // Coming back appends at the end; the former place between the other two is not remembered.
    b->SetParent(parent);
    EXPECT_EQ(names(), "acb");
    // Immediate destruction must take the child out of its parent's list at once, with no frame
    // run in between.
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(names(), "cb");
    EXPECT_EQ(parent->Find("b"), b);
    EXPECT_EQ(parent->Find("a"), nullptr);
}

// A loop would leave the chain of parents without a root from which to work out world poses, so
// the call must leave both links as they were.
TEST_F(TransformTest, ReparentingUnderOwnChildIsRefused) {
    Transform* parent = Make("parent");
    Transform* child = Make("child", parent);
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

}  // namespace
