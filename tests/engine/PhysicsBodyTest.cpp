/*
 * Checks how rigid bodies take forces, gravity, type changes and teleports, and which body a
 * collider belongs to. Each test builds objects in the fixture's world, advances it with Step and
 * reads the result from the body, the transform or a raycast. One step is 0.02 s, and the expected
 * speeds and distances are worked out from that. Dynamic bodies made with Body() feel no gravity
 * here until a test sets a gravity scale, while those added with AddComponent fall.
 */
#include "PhysicsFixture.h"

namespace {
// Drops z so that results compare with 2D values; any component of the object will do.
Vector2 Position(Component* c) {
    Vector3 p = c->transform()->position();
    return {p.x, p.y};
}

TEST_F(PhysicsTest, ImpulseOffTheCentreSpinsTheBody) {
    BoxCollider2D* box = Box("knife", {0, 0}, {0.4f, 2});
    Rigidbody2D* rb = Body(box->gameObject(), RigidbodyType2D::Dynamic);
    rb->AddForceAtPosition({0, 8}, {1, 0}, ForceMode2D::Impulse);  // up, right of the centre: anticlockwise
    Step();
    EXPECT_GT(rb->angularVelocity(), 1.0f);
    // Hitting off the centre takes nothing from the linear speed: 8 / mass 1 = 8.
    EXPECT_NEAR(rb->velocity().y, 8, 1e-3f);
    EXPECT_GT(box->transform()->eulerAngles().z, 0.1f);
    // A small clockwise turn would read as negative or close to 360, so the two bounds together
    // show an anticlockwise one.
    EXPECT_LT(box->transform()->eulerAngles().z, 180.0f);
}

TEST_F(PhysicsTest, ImpulseAtTheCentreMovesWithoutSpinScaledByMass) {
    Rigidbody2D* rb = Body(Box("debris", {0, 0}, {1, 1})->gameObject(), RigidbodyType2D::Dynamic);
    rb->SetMass(2);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    Step();
    // Impulse over mass: 4 / 2 = 2, which moves the body 2 * 0.02 = 0.04 in one step.
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0);
    EXPECT_NEAR(Position(rb).x, 2 * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, ContinuousForceActsForOneStep) {
    Rigidbody2D* rb = Body(Box("debris", {0, 0}, {1, 1})->gameObject(), RigidbodyType2D::Dynamic);
    rb->AddForce({50, 0});
    Step(2);
    // 50 * 0.02 = 1 after the first step; if the force lasted into the second, the speed would be
    // 2.
    EXPECT_NEAR(rb->velocity().x, 50 * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, AngularImpulseSpinsABodyWhoseColliderIsOff) {
    BoxCollider2D* box = Box("knife", {0, 0}, {0.4f, 2});
    Rigidbody2D* rb = Body(box->gameObject(), RigidbodyType2D::Static);
    // With its collider off before it turns dynamic, the body has no shape to take a rotational
    // inertia from, yet the torque must still spin it.
    box->SetEnabled(false);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->AddTorque(10, ForceMode2D::Impulse);
    Step();
    EXPECT_GT(rb->angularVelocity(), 100.0f);
}

TEST_F(PhysicsTest, StaticBodySwitchedToDynamicFalls) {
    Rigidbody2D* rb = Box("knife", {0, 3}, {0.4f, 2})->gameObject()->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    Step(10);
    EXPECT_FLOAT_EQ(Position(rb).y, 3);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Step(10);
    EXPECT_LT(rb->velocity().y, -1.0f);
    EXPECT_LT(Position(rb).y, 2.9f);
    rb->SetBodyType(RigidbodyType2D::Static);  // parked: stays where it is
    float parked = Position(rb).y;
    Step(5);
    EXPECT_FLOAT_EQ(Position(rb).y, parked);
}

TEST_F(PhysicsTest, GravitySettingAndScaleApply) {
    Physics2D::SetGravity({0, -20});
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -20));
    Rigidbody2D* full = Box("full", {0, 0}, {1, 1})->gameObject()->AddComponent<Rigidbody2D>();
    Rigidbody2D* half = Box("half", {5, 0}, {1, 1})->gameObject()->AddComponent<Rigidbody2D>();
    half->SetGravityScale(0.5f);
    Step(5);
    // Five steps make 0.1 s, so the speeds are -20 * 0.1 = -2 and, at half the scale, -1.
    EXPECT_NEAR(full->velocity().y, -20 * 0.1f, 1e-3f);
    EXPECT_NEAR(half->velocity().y, -10 * 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicBodyTeleportedByTransformKeepsMovingFromThere) {
    Rigidbody2D* rb = Box("debris", {0, 0}, {1, 1})->gameObject()->AddComponent<Rigidbody2D>();
    Step(3);
    rb->transform()->SetPosition({10, 10, 0});
    Step();
    EXPECT_NEAR(Position(rb).x, 10, 1e-4f);
    EXPECT_LT(Position(rb).y, 10);
    // Slightly below 10: the fall goes on from the new place, and the step has not put the body
    // back where it was.
    EXPECT_GT(Position(rb).y, 9.9f);
}

TEST_F(PhysicsTest, DynamicBoxLandsOnStaticEdge) {
    GameObject::Create("ground")->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {5, 0}});
    Rigidbody2D* rb = Box("debris", {0, 2}, {1, 1})->gameObject()->AddComponent<Rigidbody2D>();
    Step(150);
    // 150 steps are 3 s, enough to fall and settle; half the box's height leaves its centre 0.5
    // above the edge.
    EXPECT_NEAR(Position(rb).y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ColliderFollowsTheNearestBody) {
    GameObject* target = Object("target", {0, 0});
    Rigidbody2D* targetBody = Body(target, RigidbodyType2D::Kinematic);
    GameObject* item = Object("item", {2, 0}, target->transform());
    BoxCollider2D* box = item->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), targetBody);

    Rigidbody2D* own = Body(item, RigidbodyType2D::Static);
    EXPECT_EQ(box->attachedRigidbody(), own);

    // A disabled body no longer counts, so the collider goes back to the one on its parent.
    own->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), targetBody);

    item->transform()->SetParent(nullptr);
    Step();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics2D::Raycast({2, -3}, {0, 1}, 10)) << "still in the world, on a body of its own";
}

TEST_F(PhysicsTest, DynamicBodyCarriesItsChildCollider) {
    GameObject* parent = Object("piece", {0, 0});
    Rigidbody2D* rb = Body(parent, RigidbodyType2D::Dynamic);
    Circle("part", {1, 0}, 0.25f, parent->transform());
    rb->SetVelocity({0, 50});
    Step(10);
    RaycastHit2D hit = Physics2D::Raycast({1, 0}, {0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "part");
    // 50 * 0.02 * 10 = 10 up, less the radius: the ray from below meets the circle at 9.75.
    EXPECT_NEAR(hit.point.y, 10 - 0.25f, 0.05f);
}

TEST_F(PhysicsTest, ClonedBodyIsItsOwn) {
    GameObject* original = Box("knife", {0, 0}, {0.4f, 2})->gameObject();
    Body(original, RigidbodyType2D::Static);
    // Instantiate on a component copies its whole object and returns the copy's matching
    // component, so the collider checked at the end came along.
    Rigidbody2D* copy = Instantiate(original->GetComponent<Rigidbody2D>());
    copy->transform()->SetPosition({3, 0, 0});
    // Changes to the copy must not reach the original, which stays static at 0.
    copy->SetBodyType(RigidbodyType2D::Dynamic);
    copy->SetGravityScale(1);
    Step(5);
    EXPECT_FLOAT_EQ(Position(original->transform()).y, 0);
    EXPECT_LT(Position(copy).y, 0);
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), Vector2(0.4f, 2));
}
}  // namespace
