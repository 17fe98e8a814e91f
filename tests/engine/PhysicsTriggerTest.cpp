#include <optional>

#include "PhysicsFixture.h"

namespace {
using Strings = std::vector<std::string>;

// How each side of a pair is held: by a body of a type, or by no body (a static collider).
struct Holder {
    const char* name;
    // Empty means that no Rigidbody2D is added at all, which is a different case from a body of
    // type Static.
    std::optional<RigidbodyType2D> type;
};
// Shown by gtest when a case fails.
void PrintTo(const Holder& c, std::ostream* out) { *out << c.name; }

const Holder kHolders[] = {
    {"Dynamic", RigidbodyType2D::Dynamic},
    {"Kinematic", RigidbodyType2D::Kinematic},
    {"Static", RigidbodyType2D::Static},
    {"NoBody", std::nullopt},
};

class PhysicsTriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Holder, Holder>> {
public:
    // Call this after the collider exists, as the test does; with an empty type the object is left
    // as it is.
    void Hold(GameObject* go, const Holder& h) {
        if (h.type) Body(go, *h.type);
    }
};

// A trigger and a plain collider: moved together by transform, kept together, parted, and
// brought together again.
TEST_P(PhysicsTriggerPairs, BeginIsReportedOncePerOverlapToBothObjects) {
    auto [triggerHolder, otherHolder] = GetParam();
    BoxCollider2D* trigger = Box("trigger", {0, 0}, {1, 1});
    trigger->SetIsTrigger(true);
    Hold(trigger->gameObject(), triggerHolder);
    CircleCollider2D* other = Circle("other", {5, 0}, 0.5f);
    Hold(other->gameObject(), otherHolder);
    Strings& triggerHeard = Heard(trigger->gameObject());
    Strings& otherHeard = Heard(other->gameObject());

    // The trigger's right side is at 0.5 and the circle's left edge at 5 - 0.5 = 4.5, so the first
    // step has nothing to report.
    Step();
    EXPECT_TRUE(triggerHeard.empty());

    // The circle's left edge is now at 0.6 - 0.5 = 0.1, inside the trigger. The move is made
    // through the transform even for Static and body-less holders, and must be noticed for those
    // too.
    other->transform()->SetPosition({0.6f, 0, 0});
    Step();
    EXPECT_EQ(triggerHeard, Strings{"trigger<-other"});
    EXPECT_EQ(otherHeard, Strings{"other<-trigger"});

    Step(5);
    EXPECT_EQ(triggerHeard.size(), 1u) << "not again while the overlap lasts";

    other->transform()->SetPosition({5, 0, 0});
    // This step lets the world see the two apart. Only then does the next approach count as a new
    // overlap and give a second entry on each side.
    Step();
    other->transform()->SetPosition({0, 0.3f, 0});
    Step();
    EXPECT_EQ(triggerHeard, (Strings{"trigger<-other", "trigger<-other"}));
    EXPECT_EQ(otherHeard, (Strings{"other<-trigger", "other<-trigger"}));
}

// Four holders on each side make 16 cases, named for example KinematicTriggerNoBodyOther.
INSTANTIATE_TEST_SUITE_P(PhysicsEveryBodyType, PhysicsTriggerPairs,
                         ::testing::Combine(::testing::ValuesIn(kHolders), ::testing::ValuesIn(kHolders)),
                         [](const auto& testCase) {
                             return std::string(std::get<0>(testCase.param).name) + "Trigger" +
                                    std::get<1>(testCase.param).name + "Other";
                         });

TEST_F(PhysicsTest, TwoTriggersMeetOnce) {
    BoxCollider2D* a = Box("a", {0, 0}, {1, 1});
    a->SetIsTrigger(true);
    CircleCollider2D* b = Circle("b", {3, 0}, 0.5f);
    b->SetIsTrigger(true);
    Strings& heardA = Heard(a->gameObject());
    Strings& heardB = Heard(b->gameObject());
    // The circle moves from clear of the box to spanning x 0 to 1. Although both are triggers,
    // each object hears one begin, and the second step adds none.
    b->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(heardA, Strings{"a<-b"});
    EXPECT_EQ(heardB, Strings{"b<-a"});
}

TEST_F(PhysicsTest, NoBeginWithoutTrigger) {
    Box("a", {0, 0}, {1, 1});
    BoxCollider2D* b = Box("b", {3, 0}, {1, 1});
    Strings& heard = Heard(b->gameObject());
    // The boxes now share x from 0 to 0.5, a plain overlap. With no trigger on either side it must
    // stay silent.
    b->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsTest, ChildMovedThroughItsTurningParentBeginsOverlap) {
    GameObject* target = Object("target", {0, 0});
    Body(target, RigidbodyType2D::Kinematic);
    BoxCollider2D* rimItem = Box("rim", {2, 0}, {0.4f, 0.4f}, target->transform());
    rimItem->SetIsTrigger(true);
    // The child has a Static body of its own and the knife has none, so neither side of the pair
    // is a moving type. The overlap must still be found after the parent turns.
    Body(rimItem->gameObject(), RigidbodyType2D::Static);
    BoxCollider2D* knife = Box("knife", {0, 2}, {0.2f, 1});
    Strings& heard = Heard(knife->gameObject());
    Step();
    EXPECT_TRUE(heard.empty());

    // Turning by 90 degrees takes the rim box from (2, 0) to (0, 2), where the knife covers y from
    // 1.5 to 2.5. The child's own local position is never touched.
    target->transform()->SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(heard, Strings{"knife<-rim"});
}

TEST_F(PhysicsTest, ChildColliderWithoutBodyMovesWithParentBody) {
    GameObject* target = Object("target", {0, 0});
    Body(target, RigidbodyType2D::Kinematic);
    BoxCollider2D* rimItem = Box("rim", {2, 0}, {0.4f, 0.4f}, target->transform());
    rimItem->SetIsTrigger(true);
    // Without a body of its own the collider belongs to the parent's, so turning the parent has to
    // carry the shape along.
    EXPECT_EQ(rimItem->attachedRigidbody(), target->GetComponent<Rigidbody2D>());
    BoxCollider2D* knife = Box("knife", {0, 2}, {0.2f, 1});
    Strings& heard = Heard(knife->gameObject());
    Step();
    target->transform()->SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(heard, Strings{"knife<-rim"});
}

// A body's own colliders (on its object, or on children without a body of their own) are one
// thing: they never trigger each other, whatever the body's type.
TEST_F(PhysicsTest, CollidersOfOneBodyNeverTriggerEachOther) {
    for (RigidbodyType2D type : {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject* target = Object("target", {0, 0});
        auto* own = target->AddComponent<BoxCollider2D>();
        own->SetSize({1, 1});
        own->SetIsTrigger(true);
        BoxCollider2D* child = Box("child", {0.2f, 0}, {0.5f, 0.5f}, target->transform());
        Body(target, type)->SetGravityScale(0);
        Strings& heardOwn = Heard(target);
        Strings& heardChild = Heard(child->gameObject());
        Step(2);
        EXPECT_TRUE(heardOwn.empty());
        EXPECT_TRUE(heardChild.empty());
        Object::DestroyImmediate(target);
    }
}

TEST_F(PhysicsTest, SwitchedOffColliderNeverBegins) {
    BoxCollider2D* trigger = Box("trigger", {0, 0}, {1, 1});
    trigger->SetIsTrigger(true);
    BoxCollider2D* other = Box("other", {5, 0}, {1, 1});
    Strings& heard = Heard(trigger->gameObject());
    Step();

    other->SetEnabled(false);
    // Moved into the trigger while switched off: the overlap exists geometrically, but neither
    // step may report it.
    other->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_TRUE(heard.empty());

    other->SetEnabled(true);  // switched on inside the trigger: that overlap begins now
    Step(2);
    EXPECT_EQ(heard, Strings{"trigger<-other"});
}

TEST_F(PhysicsTest, SwitchingOffDuringOverlapAndBackOnBeginsAgain) {
    BoxCollider2D* trigger = Box("trigger", {0, 0}, {1, 1});
    trigger->SetIsTrigger(true);
    Box("other", {0.5f, 0}, {1, 1});
    Strings& heard = Heard(trigger->gameObject());
    Step();
    ASSERT_EQ(heard.size(), 1u);
    trigger->gameObject()->SetActive(false);
    // One step runs with the trigger inactive, which ends the overlap. Coming back at the same
    // place then counts as a new one.
    Step();
    trigger->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PhysicsTest, BodyTypeSwitchDuringOverlapIsNoNewBegin) {
    BoxCollider2D* trigger = Box("trigger", {0, 0}, {1, 1});
    trigger->SetIsTrigger(true);
    CircleCollider2D* apple = Circle("apple", {0.5f, 0}, 0.5f);
    Rigidbody2D* rb = Body(apple->gameObject(), RigidbodyType2D::Static);
    Strings& heard = Heard(trigger->gameObject());
    Step();
    ASSERT_EQ(heard.size(), 1u);
    // The overlap lasts through the change of type, so the steps below must not report it a second
    // time, even if the body is handled differently inside.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Step(2);
    EXPECT_EQ(heard.size(), 1u);
}

// Destroys the other object, and its own, from inside the handler.
class Destroyer : public Behaviour {
public:
    // The count goes first and the own object last, so that this component uses none of its
    // members after it has been destroyed.
    void OnTriggerEnter2D(Collider2D* other) override {
        ++*calls;
        Object::DestroyImmediate(other->gameObject());
        Object::DestroyImmediate(gameObject());
    }
    // Shared for the same reason as the log's entries: the test reads the count after the
    // component is gone.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

TEST_F(PhysicsTest, HandlerMayDestroyBothObjects) {
    BoxCollider2D* trigger = Box("trigger", {0, 0}, {1, 1});
    trigger->SetIsTrigger(true);
    std::shared_ptr<int> calls = trigger->gameObject()->AddComponent<Destroyer>()->calls;
    // A later receiver on the destroyed object, and a second pair with the same trigger: neither may run.
    auto triggerHeard = trigger->gameObject()->AddComponent<TriggerLog>()->entries;
    // These boxes overlap the trigger on its right and left, x 0.15 to 0.65 and -0.65 to -0.15, so
    // two begins are due in the same step while the first handler removes the trigger.
    auto aHeard = Box("a", {0.4f, 0}, {0.5f, 0.5f})->gameObject()->AddComponent<TriggerLog>()->entries;
    auto bHeard = Box("b", {-0.4f, 0}, {0.5f, 0.5f})->gameObject()->AddComponent<TriggerLog>()->entries;
    for (int i = 0; i < 5; ++i) engine.RunFrame();

    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(triggerHeard->empty());
    EXPECT_TRUE(aHeard->empty());
    EXPECT_TRUE(bHeard->empty());
    // The left side of b, at -0.65, is the first thing on this ray. Hitting it shows that b
    // survived and that queries still work after the destruction.
    RaycastHit2D hit = Physics2D::Raycast({-3, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "b");
}
}  // namespace
