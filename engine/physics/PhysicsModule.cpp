/*
 * Mirrors the engine's colliders and rigidbodies in a Box2D world and turns its results back into
 * poses, trigger calls and ray hits. A registered collider becomes a `Shape` whose fixtures sit on
 * the body of the nearest registered rigidbody up its Transform chain, or on a static body of its
 * own. Pose versions show which Transforms changed, so both a step and a ray cast sync shapes and
 * push poses before they use the world. Fixtures point back to their `Shape`, and trigger begins
 * come from comparing the sorted overlaps of successive steps.
 */
#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultFriction = 0.4f;
// Shapes thinner than the world's tolerance make degenerate polygons.
constexpr float kMinimumExtent = b2_linearSlop;
constexpr float kScaleTolerance = 1e-5f;
// Serves for lengths in world units and for angles in radians alike.
constexpr float kPoseTolerance = 1e-4f;
// An infinite ray still needs an end point.
constexpr float kLongestRay = 1e5f;
// A unit box's rotational inertia per unit mass, for bodies that never had a shape.
constexpr float kDefaultInertiaPerMass = 1.0f / 6.0f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enum, which then gives a body that does not move.
    return b2_staticBody;
}

struct Pose2D {
    Vector2 position;
    float angle = 0;  // radians

    // Rotates, then translates, without any scale, so callers scale `local` first. At position (2,
    // 3) turned by 90 degrees, (1, 0) becomes (2, 4).
    Vector2 Apply(Vector2 local) const {
        float c = std::cos(angle), s = std::sin(angle);
        return {position.x + c * local.x - s * local.y, position.y + s * local.x + c * local.y};
    }
};

bool TurnsAboutZOnly(const Quaternion& q) { return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f; }

// The z angle in radians; a plain 2D turn (the common case) skips the full Euler decomposition.
float ZAngle(const Quaternion& q) {
    // With x and y zero, z and w are the sine and cosine of half the angle. The result may lie a
    // full turn off: w = -1 with z = 0 gives 2 pi, not 0, so angles from here are compared with
    // `WrappedAngleDifference`.
    return TurnsAboutZOnly(q) ? 2.0f * std::atan2(q.z, q.w) : q.eulerAngles().z * Mathf::Deg2Rad;
}

// Replaces the z turn and keeps any tilt about x and y, which the 2D world knows nothing of.
Quaternion WithZAngle(const Quaternion& current, float radians) {
    if (TurnsAboutZOnly(current)) return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
    Vector3 euler = current.eulerAngles();
    return Quaternion::Euler(euler.x, euler.y, radians * Mathf::Rad2Deg);
}

Pose2D WorldPose(const Transform& t) {
    Vector3 p = t.position();
    return {{p.x, p.y}, ZAngle(t.rotation())};
}

// `pose` expressed in the frame of `frame`.
Pose2D Relative(const Pose2D& frame, const Pose2D& pose) {
    // Undoes what `Pose2D::Apply` does: with the frame at (2, 3) turned by 90 degrees, a pose at
    // (2, 4) comes out at (1, 0). The angle is a plain difference and is not wrapped.
    Vector2 d = pose.position - frame.position;
    float c = std::cos(frame.angle), s = std::sin(frame.angle);
    return {{c * d.x + s * d.y, -s * d.x + c * d.y}, pose.angle - frame.angle};
}

Vector2 ScaleXY(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {s.x, s.y};
}

float WrappedAngleDifference(float a, float b) {
    // Brings the difference into -pi to pi, so 6.28 against 0 counts as about 0.003 and not as
    // nearly a full turn.
    float d = std::remainder(a - b, 2.0f * b2_pi);
    return std::fabs(d);
}
}  // namespace

// Holds the Box2D world with the records that tie it to the components. `Body` and `Shape` records
// live behind unique_ptr, so the raw pointers in the maps, in each other and in fixture user data
// survive growth of the vectors.
struct PhysicsModule::World {
    struct Shape;

    struct Body {
        b2Body* body = nullptr;
        Rigidbody2D* rigidbody = nullptr;  // null: the implicit static body of one collider
        Transform* transform = nullptr;
        // The Transform's version at the last copy in either direction; a different one means that
        // code has moved the body since.
        uint64_t pushedVersion = 0;
        std::vector<Shape*> shapes;
        // In the body's frame; kept from the last time the shapes had mass, like the inertia
        // below.
        b2Vec2 massCentre{0, 0};
        // Taken about the mass centre, not the body's origin; `RefreshMass` converts between the
        // two.
        float inertiaPerMass = kDefaultInertiaPerMass;
        // Box2D drops a body's contacts when its type changes and finds them again only a step
        // later; until then the sweep keeps its overlaps, so they do not begin a second time.
        uint64_t sweptUntilStep = 0;
    };

    struct Shape {
        Collider2D* collider = nullptr;
        uint64_t id = 0;  // fresh per registration: a collider switched back on overlaps anew
        Body* body = nullptr;
        // One for a box or circle, one per segment for an edge. Box2D owns them, so this list must
        // be emptied when they are destroyed.
        std::vector<b2Fixture*> fixtures;
        std::vector<const Transform*> ancestry;  // the collider's transform and its parents when attached
        uint64_t seenVersion = 0;
        Vector2 builtScale;
        Pose2D builtPlacement;  // the collider's pose in its body's frame
    };

    // Order and equality look at the ids alone. A collider registered again has a new id and so
    // counts as a new overlap, even though its pointer is the same.
    struct Overlap {
        uint64_t first, second;  // shape ids, first < second
        Collider2D* a;
        Collider2D* b;
        bool operator<(const Overlap& o) const { return first != o.first ? first < o.first : second < o.second; }
        bool operator==(const Overlap& o) const { return first == o.first && second == o.second; }
    };

    // The exact overlap test of a fixture pair is repeated only when the two moved relative to
    // each other: items and knives turning with the target keep their answers.
    struct PairKey {
        // Addresses identify the fixtures, so entries have to go before a fixture is destroyed: a
        // later one could get the same address and inherit a stale answer.
        const b2Fixture* a;
        const b2Fixture* b;
        int childA, childB;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            size_t h = std::hash<const void*>()(k.a);
            h ^= std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            // The shift keeps child pairs apart: (1, 0) adds bit 20, while (0, 1) adds bit 0.
            return h ^ (static_cast<size_t>(k.childA) << 20) ^ static_cast<size_t>(k.childB);
        }
    };
    struct PairTest {
        b2Transform relative;
        bool overlapping = false;
        // Zero marks an entry that was just created, since `stepCount` is already 1 in the first
        // sweep.
        uint64_t lastStep = 0;
    };

    b2World world{b2Vec2(0, -9.81f)};
    std::unordered_map<PairKey, PairTest, PairKeyHash> pairTests;
    // Advanced by `FindTriggerBegins`, not by ray casts, which also sync the world.
    uint64_t stepCount = 0;
    std::vector<std::unique_ptr<Body>> bodies;  // creation order keeps steps reproducible
    std::vector<std::unique_ptr<Shape>> shapes;
    std::unordered_map<const Rigidbody2D*, Body*> bodyOf;
    std::unordered_map<const Collider2D*, Shape*> shapeOf;
    std::vector<Overlap> overlaps;  // sorted: the trigger overlaps after the last step
    std::vector<Overlap> found;     // reused buffer
    struct SweepEntry {
        b2AABB box;
        b2Fixture* fixture;
        int child;
        Shape* shape;
    };
    std::vector<SweepEntry> sweep;  // reused buffer
    uint64_t lastShapeId = 0;

    static Shape* ShapeOf(b2Fixture* f) { return reinterpret_cast<Shape*>(f->GetUserData().pointer); }

    Body* FindBody(const Rigidbody2D& rb) const {
        auto it = bodyOf.find(&rb);
        return it == bodyOf.end() ? nullptr : it->second;
    }
    Shape* FindShape(const Collider2D& c) const {
        auto it = shapeOf.find(&c);
        return it == shapeOf.end() ? nullptr : it->second;
    }

    // ------------------------------------------------------------ bodies

    Body& CreateBody(Transform& transform, Rigidbody2D* rigidbody) {
        Pose2D pose = WorldPose(transform);
        b2BodyDef def;
        def.type = rigidbody ? ToB2(rigidbody->bodyType()) : b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        if (rigidbody) {
            def.gravityScale = rigidbody->gravityScale();
            // Resumes the velocities saved when the rigidbody was last unregistered, or set while
            // it had no body.
            def.linearVelocity = ToB2(rigidbody->storedVelocity);
            def.angularVelocity = rigidbody->storedAngularVelocity * Mathf::Deg2Rad;
        }
        auto record = std::make_unique<Body>();
        record->rigidbody = rigidbody;
        record->transform = &transform;
        // Taken along with the pose, so the next `PushPoses` does not push the same pose again.
        record->pushedVersion = transform.poseVersion();
        def.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
        record->body = world.CreateBody(&def);
        bodies.push_back(std::move(record));
        return *bodies.back();
    }

    // The shapes must be detached first, as their `body` pointers would dangle. `b` itself is gone
    // on return.
    void DestroyBody(Body& b) {
        world.DestroyBody(b.body);
        auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == &b; });
        bodies.erase(it);
    }

    // Box2D derives mass from density; ours is set on the component, so scale the derived
    // inertia to it. A body with no shape left keeps the inertia its shapes last gave it.
    void RefreshMass(Body& b) {
        if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
        // Recomputes mass, centre and inertia from the fixtures at density 1, discarding the
        // values set below on an earlier call.
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        if (b.body->GetFixtureList() && md.mass > 0) {
            b.massCentre = md.center;
            // Box2D gives the inertia about the body's origin, so the share due to the centre's
            // distance is taken off. A unit box centred at (2, 0) has mass 1 and inertia 1/6 + 4,
            // which leaves 1/6.
            b.inertiaPerMass = (md.I - md.mass * b2Dot(md.center, md.center)) / md.mass;
        }
        float mass = b.rigidbody->mass();
        md.mass = mass;
        md.center = b.massCentre;
        // Adds that share back for the component's mass. With mass 3 the same box gets 3 * (1/6 +
        // 4) = 12.5.
        md.I = mass * (b.inertiaPerMass + b2Dot(b.massCentre, b.massCentre));
        b.body->SetMassData(&md);
    }

    Body* NearestBody(const Collider2D& c) const {
        // Starts at the collider's own object. A rigidbody without a body here, such as one
        // switched off, is passed over and the search goes on upwards.
        for (Transform* t = c.transform(); t; t = t->parent())
            for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>())
                if (Body* b = FindBody(*rb)) return b;
        return nullptr;
    }

    // ------------------------------------------------------------ shapes

    void Attach(Shape& s) {
        Body* target = NearestBody(*s.collider);
        // Such a body follows the collider's own Transform and lives as long as this one
        // attachment.
        if (!target) target = &CreateBody(*s.collider->transform(), nullptr);
        s.body = target;
        target->shapes.push_back(&s);
        s.ancestry.clear();
        for (const Transform* t = s.collider->transform(); t; t = t->parent()) s.ancestry.push_back(t);
        s.seenVersion = s.collider->transform()->poseVersion();
        BuildFixtures(s);
        RefreshMass(*target);
    }

    // Recorded overlaps stay, because the shape keeps its id: a collider that merely changes body
    // does not begin its overlaps anew. Calling this on a detached shape does nothing.
    void Detach(Shape& s) {
        Body* b = s.body;
        if (!b) return;
        // Has to come before `body` is cleared, since the fixtures are destroyed through it.
        DestroyFixtures(s);
        s.body = nullptr;
        b->shapes.erase(std::remove(b->shapes.begin(), b->shapes.end(), &s), b->shapes.end());
        if (!b->rigidbody) DestroyBody(*b);
        else RefreshMass(*b);
    }

    void Reattach(Shape& s) {
        Detach(s);
        Attach(s);
    }

    // Compares the stored pointers without following them, so a former parent may already be gone.
    bool AncestryChanged(const Shape& s) const {
        size_t i = 0;
        for (const Transform* t = s.collider->transform(); t; t = t->parent(), ++i)
            if (i >= s.ancestry.size() || s.ancestry[i] != t) return true;
        // Catches a chain that got shorter: three stored entries against two walked leaves i at 2.
        return i != s.ancestry.size();
    }

    Pose2D Placement(const Shape& s) const {
        const Transform* own = s.collider->transform();
        // Gives the exact identity, free of rounding. Implicit static bodies take this path, as
        // they share the collider's Transform.
        if (own == s.body->transform) return {};
        return Relative(WorldPose(*s.body->transform), WorldPose(*own));
    }

    // Compares with the values the fixtures were built from, not with those last seen, so many
    // tiny changes add up until they pass the tolerance.
    bool GeometryOutdated(const Shape& s) const {
        Vector2 scale = ScaleXY(*s.collider->transform());
        if (std::fabs(scale.x - s.builtScale.x) > kScaleTolerance ||
            std::fabs(scale.y - s.builtScale.y) > kScaleTolerance)
            return true;
        // Sharing the body's Transform, the collider cannot move within the body; scale was the
        // one thing to check.
        if (s.collider->transform() == s.body->transform) return false;
        Pose2D p = Placement(s);
        return (p.position - s.builtPlacement.position).magnitude() > kPoseTolerance ||
               WrappedAngleDifference(p.angle, s.builtPlacement.angle) > kPoseTolerance;
    }

    // Needs a body and an empty fixture list, because it appends. Callers refresh the mass
    // afterwards, as Box2D recomputes it from density when fixtures come or go.
    void BuildFixtures(Shape& s) {
        s.builtScale = ScaleXY(*s.collider->transform());
        s.builtPlacement = Placement(s);
        Vector2 scale = s.builtScale;
        const Pose2D& place = s.builtPlacement;
        // Offset and scale apply in the collider's own axes, before the turn into the body's
        // frame. With offset (1, 0), scale (2, 1) and an unturned placement at (0.5, 0), the local
        // origin lands at (2.5, 0).
        auto toBody = [&](Vector2 local) {
            return place.Apply(
                {(local.x + s.collider->offset().x) * scale.x, (local.y + s.collider->offset().y) * scale.y});
        };
        b2FixtureDef def;
        def.density = 1.0f;
        def.friction = kDefaultFriction;
        def.isSensor = s.collider->isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        auto add = [&](const b2Shape& shape) {
            // The shape may be a local of the caller, since Box2D clones it in `CreateFixture`.
            def.shape = &shape;
            s.fixtures.push_back(s.body->body->CreateFixture(&def));
        };
        if (auto* box = dynamic_cast<const BoxCollider2D*>(s.collider)) {
            b2PolygonShape shape;
            // `SetAsBox` takes half sizes, and a mirrored scale must not make them negative: size
            // 2 at scale -3 gives 3.
            float hx = std::max(std::fabs(box->size().x * scale.x) * 0.5f, kMinimumExtent);
            float hy = std::max(std::fabs(box->size().y * scale.y) * 0.5f, kMinimumExtent);
            shape.SetAsBox(hx, hy, ToB2(toBody({0, 0})), place.angle);
            add(shape);
        } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(s.collider)) {
            b2CircleShape shape;
            // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5
            // at scale (2, 3) becomes 1.5.
            float largest = std::max(std::fabs(scale.x), std::fabs(scale.y));
            shape.m_radius = std::max(circle->radius() * largest, kMinimumExtent);
            shape.m_p = ToB2(toBody({0, 0}));
            add(shape);
        } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(s.collider)) {
            std::vector<Vector2> points;
            for (Vector2 p : edge->points()) {
                Vector2 q = toBody(p);
                // Drops points that nearly coincide with the last one kept, as Box2D cannot use
                // segments of almost no length. If fewer than two remain, the collider has no
                // fixtures.
                if (points.empty() || (q - points.back()).magnitude() > kMinimumExtent) points.push_back(q);
            }
            for (size_t i = 1; i < points.size(); ++i) {
                b2EdgeShape shape;
                shape.SetTwoSided(ToB2(points[i - 1]), ToB2(points[i]));
                add(shape);
            }
        }
    }

    // Purges the cached pair answers while the fixture addresses still belong to these fixtures.
    void DestroyFixtures(Shape& s) {
        if (!s.fixtures.empty())
            std::erase_if(pairTests, [&](const auto& entry) {
                return std::find(s.fixtures.begin(), s.fixtures.end(), entry.first.a) != s.fixtures.end() ||
                       std::find(s.fixtures.begin(), s.fixtures.end(), entry.first.b) != s.fixtures.end();
            });
        for (b2Fixture* f : s.fixtures) s.body->body->DestroyFixture(f);
        s.fixtures.clear();
    }

    // Compares sine and cosine rather than angles, so a full turn makes no difference. The limit
    // here is 1e-5.
    static bool Near(const b2Transform& x, const b2Transform& y) {
        return std::fabs(x.p.x - y.p.x) < kPoseTolerance * 0.1f && std::fabs(x.p.y - y.p.y) < kPoseTolerance * 0.1f &&
               std::fabs(x.q.s - y.q.s) < kPoseTolerance * 0.1f && std::fabs(x.q.c - y.q.c) < kPoseTolerance * 0.1f;
    }

    bool Overlapping(const b2Fixture& first, int firstChild, const b2Fixture& second, int secondChild) {
        // This early exit leaves the cached entry's step stamp old, so the entry is dropped at the
        // end of the sweep.
        if (!b2TestOverlap(first.GetAABB(firstChild), second.GetAABB(secondChild))) return false;
        // One order per pair, so the cached answer is found whichever side comes first.
        bool swap = &second < &first;
        const b2Fixture& a = swap ? second : first;
        const b2Fixture& b = swap ? first : second;
        int childA = swap ? secondChild : firstChild;
        int childB = swap ? firstChild : secondChild;
        const b2Transform& xfA = a.GetBody()->GetTransform();
        const b2Transform& xfB = b.GetBody()->GetTransform();
        // The pose of `b` seen from `a`: it stays the same while both turn together.
        b2Transform relative = b2MulT(xfA, xfB);
        PairTest& test = pairTests[PairKey{&a, &b, childA, childB}];
        if (test.lastStep == 0 || !Near(test.relative, relative)) {
            // Stored only when the exact test runs, so slow drift is measured from the last tested
            // pose and cannot slip by in small steps.
            test.relative = relative;
            test.overlapping = b2TestOverlap(a.GetShape(), childA, b.GetShape(), childB, xfA, xfB);
        }
        test.lastStep = stepCount;
        return test.overlapping;
    }

    // Keeps the body and the shape id, so a new size or trigger flag does not by itself make an
    // old overlap begin again. A detached shape is left alone; `Attach` will build it from the
    // collider's values then.
    void Rebuild(Shape& s) {
        if (!s.body) return;
        DestroyFixtures(s);
        BuildFixtures(s);
        RefreshMass(*s.body);
    }

    // ------------------------------------------------------------ the step

    // Re-parented colliders change body; rescaled or (inside a body) moved ones change shape.
    void SyncShapes() {
        for (auto& owned : shapes) {
            Shape& s = *owned;
            if (!s.body) continue;
            uint64_t version = s.collider->transform()->poseVersion();
            if (version == s.seenVersion) continue;
            s.seenVersion = version;
            // Reattaching may add or remove entries in `bodies`, but not in `shapes`, so this loop
            // stays valid. It also rebuilds the fixtures, which makes the geometry check
            // unnecessary.
            if (AncestryChanged(s)) Reattach(s);
            else if (GeometryOutdated(s)) Rebuild(s);
        }
    }

    void PushPoses() {
        for (auto& owned : bodies) {
            Body& b = *owned;
            uint64_t version = b.transform->poseVersion();
            if (version == b.pushedVersion) continue;
            b.pushedVersion = version;
            Pose2D pose = WorldPose(*b.transform);
            // A teleport: the velocity is left as it was.
            b.body->SetTransform(ToB2(pose.position), pose.angle);
            // `SetTransform` does not wake a body, so one that fell asleep on the ground and was
            // lifted by code would hang in the air.
            if (b.body->GetType() == b2_dynamicBody) b.body->SetAwake(true);
        }
    }

    // Tells which bodies the step itself may have moved. The others have their pose from the
    // Transform, so writing it back would gain nothing but rounding.
    static bool MovedItself(const b2Body& body) {
        switch (body.GetType()) {
            case b2_dynamicBody: return body.IsAwake();
            case b2_kinematicBody:
                return body.GetLinearVelocity().LengthSquared() > 0 || body.GetAngularVelocity() != 0;
            default: return false;
        }
    }

    void WriteBackPoses() {
        for (auto& owned : bodies) {
            Body& b = *owned;
            if (!b.rigidbody || !MovedItself(*b.body)) continue;
            Transform& t = *b.transform;
            b2Vec2 p = b.body->GetPosition();
            // The 2D world has no z, so the Transform's own is kept.
            t.SetPosition({p.x, p.y, t.position().z});
            t.SetRotation(WithZAngle(t.rotation(), b.body->GetAngle()));
            // Without this the next `PushPoses` would take the step's result for a change made by
            // code, and waking the body each time would keep it from sleeping.
            b.pushedVersion = t.poseVersion();
        }
    }

    // Puts the lower id first, so ids 7 and 3 give the same entry as 3 and 7. Duplicates are fine
    // here; `FindTriggerBegins` removes them.
    void Record(const Shape& x, const Shape& y) {
        found.push_back(x.id < y.id ? Overlap{x.id, y.id, x.collider, y.collider}
                                    : Overlap{y.id, x.id, y.collider, x.collider});
    }

    // Pairs with a dynamic body: Box2D tested them during the step.
    void CollectSensorContacts() {
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            // A Box2D contact exists as soon as the bounding boxes meet; the shapes themselves may
            // still be apart.
            if (!c->IsTouching()) continue;
            b2Fixture* a = c->GetFixtureA();
            b2Fixture* b = c->GetFixtureB();
            if (a->IsSensor() || b->IsSensor()) Record(*ShapeOf(a), *ShapeOf(b));
        }
    }

    // Pairs of non-dynamic bodies, which Box2D never pairs: sweep their boxes along x.
    void SweepStillBodies() {
        sweep.clear();
        for (auto& owned : shapes) {
            Shape& s = *owned;
            // Dynamic bodies join for a short time after a type change, while `sweptUntilStep` has
            // not passed.
            if (!s.body || (s.body->body->GetType() == b2_dynamicBody && s.body->sweptUntilStep < stepCount)) continue;
            for (b2Fixture* f : s.fixtures)
                for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
                    sweep.push_back({f->GetAABB(child), f, child, &s});
        }
        // Sorted by left edge, the inner loop can stop at the first box that starts beyond the
        // current right edge. With x ranges 0 to 2, 1 to 3 and 5 to 6, the first is paired with
        // the second alone.
        std::sort(sweep.begin(), sweep.end(),
                  [](const SweepEntry& x, const SweepEntry& y) { return x.box.lowerBound.x < y.box.lowerBound.x; });
        for (size_t i = 0; i < sweep.size(); ++i)
            for (size_t j = i + 1; j < sweep.size() && sweep[j].box.lowerBound.x <= sweep[i].box.upperBound.x; ++j) {
                const SweepEntry& x = sweep[i];
                const SweepEntry& y = sweep[j];
                if (x.shape->body == y.shape->body) continue;
                // Two solid colliders raise no trigger, so the costlier test is skipped.
                if (!x.shape->collider->isTrigger() && !y.shape->collider->isTrigger()) continue;
                if (Overlapping(*x.fixture, x.child, *y.fixture, y.child)) Record(*x.shape, *y.shape);
            }
    }

    // Box2D reports sensor contacts only when a dynamic body takes part; the other pairs are
    // found here, so a trigger begins alike for every pair of body types.
    std::vector<Overlap> FindTriggerBegins() {
        found.clear();
        // Must precede the sweep, which stamps the pairs it tests with this number.
        ++stepCount;
        CollectSensorContacts();
        SweepStillBodies();
        // Forgets pairs not tested in this step, which keeps the cache from growing as bodies
        // wander apart.
        std::erase_if(pairTests, [&](const auto& entry) { return entry.second.lastStep != stepCount; });
        std::sort(found.begin(), found.end());
        // An edge has several fixtures and can meet the same collider with more than one.
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<Overlap> begun;
        // Both lists must be sorted. If (1, 2) and (1, 3) overlapped before and (1, 2) and (2, 4)
        // do now, just (2, 4) has begun.
        std::set_difference(found.begin(), found.end(), overlaps.begin(), overlaps.end(), std::back_inserter(begun));
        // The current overlaps become the reference for the next step; those that ended vanish
        // without a call.
        overlaps.swap(found);
        return begun;
    }

    void ForgetOverlaps(uint64_t id) {
        overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(),
                                      [&](const Overlap& o) { return o.first == id || o.second == id; }),
                       overlaps.end());
    }

    // ------------------------------------------------------------ queries

    class NearestRay : public b2RayCastCallback {
    public:
        explicit NearestRay(b2Vec2 o) : origin(o) {}
        // Box2D reports fixtures in no useful order. Returning -1 skips one, and returning the
        // fraction cuts the ray there, so later reports can only be nearer: after a hit at 0.6,
        // one at 0.4 replaces it.
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            if (ShapeOf(f)->collider->gameObject()->layer == LayerMask::IgnoreRaycast) return -1;
            // A shape around the origin is never reported from here: with the global option on,
            // the containment test before the cast reports it.
            if (f->TestPoint(origin)) return -1;
            hit = f;
            hitPoint = point;
            hitNormal = normal;
            hitFraction = fraction;
            return fraction;
        }
        b2Vec2 origin;
        b2Fixture* hit = nullptr;
        // Meaningful only once `hit` is set.
        b2Vec2 hitPoint, hitNormal;
        float hitFraction = 0;
    };

    class ContainingShape : public b2QueryCallback {
    public:
        explicit ContainingShape(b2Vec2 p) : point(p) {}
        bool ReportFixture(b2Fixture* f) override {
            Shape* s = ShapeOf(f);
            // Returning true goes on with the query, so that all candidates are compared.
            if (s->collider->gameObject()->layer == LayerMask::IgnoreRaycast || !f->TestPoint(point)) return true;
            if (!found || s->id < found->id) found = s;  // the earliest collider, whatever the tree's order
            return true;
        }
        b2Vec2 point;
        Shape* found = nullptr;
    };

    // The tiny box merely gathers candidates by their bounding boxes; `TestPoint` decides. Edges
    // have no inside and so are not found.
    Shape* ShapeContaining(Vector2 point) const {
        ContainingShape query(ToB2(point));
        b2AABB box;
        box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
        box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
        world.QueryAABB(&query, box);
        return query.found;
    }
};

namespace {
RaycastHit2D MakeHit(Collider2D* collider, Vector2 point, float distance, Vector2 normal) {
    return {collider, collider->transform(), point, distance, normal};
}

void SendTriggerEnter(Collider2D* self, Collider2D* other) {
    if (!self->IsAlive() || !other->IsAlive()) return;
    // Copied first: a handler may add or destroy components; destroyed ones stay readable until the frame ends.
    std::vector<Behaviour*> receivers = self->gameObject()->GetComponents<Behaviour>();
    for (Behaviour* b : receivers) {
        // An earlier receiver may have destroyed the other collider; the remaining ones are then
        // not called.
        if (!other->IsAlive()) return;
        if (b->IsAlive() && b->isActiveAndEnabled()) b->OnTriggerEnter2D(other);
    }
}
}  // namespace

PhysicsModule::PhysicsModule() : world(std::make_unique<World>()) {}

// Defined here because destroying the unique_ptr needs the complete `World`.
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::FixedStep(float fixedDeltaTime) {
    World& w = *world;
    w.world.SetGravity(ToB2(Physics2D::gravity()));
    w.SyncShapes();
    w.PushPoses();
    w.world.Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
    // Comes before the trigger calls, so handlers see the Transforms as the step left them.
    w.WriteBackPoses();
    // Refs, because a handler may switch off or destroy any collider of a later pair.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;
    for (const auto& o : w.FindTriggerBegins()) begun.emplace_back(o.a, o.b);
    for (auto& [a, b] : begun) {
        if (!a || !b) continue;
        // `a` has the lower id, so the collider registered earlier hears of the overlap first. Its
        // handlers may destroy either one, hence the second check.
        SendTriggerEnter(a, b);
        if (a && b) SendTriggerEnter(b, a);
    }
}

RaycastHit2D PhysicsModule::Raycast(Vector2 origin, Vector2 direction, float distance) {
    Vector2 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused as well as a negative one.
    if (dir == Vector2::zero() || !(distance >= 0)) return {};
    // Takes in changes made by code since the last step, without advancing the simulation.
    world->SyncShapes();
    world->PushPoses();
    if (Physics2D::queriesStartInColliders())
        if (World::Shape* inside = world->ShapeContaining(origin)) return MakeHit(inside->collider, origin, 0, -dir);
    float reach = std::min(distance, kLongestRay);
    // A zero distance still gets the containment test above, but Box2D cannot cast a ray of no
    // length.
    if (reach <= 0) return {};
    World::NearestRay ray(ToB2(origin));
    world->world.RayCast(&ray, ToB2(origin), ToB2(origin + dir * reach));
    if (!ray.hit) return {};
    // `dir` has length 1, so the fraction converts straight to distance: 0.25 of a reach of 40 is
    // 10.
    return MakeHit(World::ShapeOf(ray.hit)->collider, FromB2(ray.hitPoint), ray.hitFraction * reach,
                   FromB2(ray.hitNormal));
}

void PhysicsModule::Register(Collider2D& collider) {
    World& w = *world;
    if (w.FindShape(collider)) return;
    auto shape = std::make_unique<World::Shape>();
    shape->collider = &collider;
    shape->id = ++w.lastShapeId;
    World::Shape& s = *shape;
    w.shapes.push_back(std::move(shape));
    w.shapeOf[&collider] = &s;
    // Comes last, once the record is in both containers; `s` stays valid because the move handed
    // over the pointer, not the record.
    w.Attach(s);
}

void PhysicsModule::Unregister(Collider2D& collider) {
    World& w = *world;
    World::Shape* s = w.FindShape(collider);
    if (!s) return;
    w.Detach(*s);
    // Removes entries whose collider pointers would otherwise outlive the registration. It must
    // run before the record is erased, as it reads the id.
    w.ForgetOverlaps(s->id);
    w.shapeOf.erase(&collider);
    w.shapes.erase(std::find_if(w.shapes.begin(), w.shapes.end(), [&](const auto& p) { return p.get() == s; }));
}

void PhysicsModule::Rebuild(Collider2D& collider) {
    if (World::Shape* s = world->FindShape(collider)) world->Rebuild(*s);
}

Rigidbody2D* PhysicsModule::AttachedRigidbody(const Collider2D& collider) const {
    World::Shape* s = world->FindShape(collider);
    return s && s->body ? s->body->rigidbody : nullptr;
}

void PhysicsModule::Register(Rigidbody2D& rb) {
    World& w = *world;
    if (w.FindBody(rb)) return;
    // The body must be in the map before the colliders are reattached, or `NearestBody` would pass
    // it over.
    w.bodyOf[&rb] = &w.CreateBody(*rb.transform(), &rb);
    w.RefreshMass(*w.bodyOf[&rb]);
    // Colliders below it that belonged to a parent's body (or to none) now belong to it.
    for (auto& s : w.shapes)
        if (s->body && s->collider->transform()->IsChildOf(rb.transform())) w.Reattach(*s);
}

void PhysicsModule::Unregister(Rigidbody2D& rb) {
    World& w = *world;
    World::Body* b = w.FindBody(rb);
    if (!b) return;
    // Saved for `Velocity` while there is no body and for `CreateBody` when the rigidbody comes
    // back.
    rb.storedVelocity = FromB2(b->body->GetLinearVelocity());
    rb.storedAngularVelocity = b->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // A copy, because `Detach` removes entries from the body's own list.
    std::vector<World::Shape*> orphans = b->shapes;
    for (World::Shape* s : orphans) w.Detach(*s);
    // Must come before the colliders are attached again, or `NearestBody` would find the body just
    // destroyed. Colliders that are off stay without a body, which the sync and the sweep skip.
    w.bodyOf.erase(&rb);
    w.DestroyBody(*b);
    // Colliders still on (the body alone was switched off) fall to a parent's body or stand alone.
    for (World::Shape* s : orphans)
        if (s->collider->isActiveAndEnabled()) w.Attach(*s);
}

void PhysicsModule::SettingsChanged(Rigidbody2D& rb) {
    World::Body* b = world->FindBody(rb);
    if (!b) return;
    // Setting the type is confined to real changes because it costs the body its contacts.
    if (b->body->GetType() != ToB2(rb.bodyType())) {
        b->body->SetType(ToB2(rb.bodyType()));
        // Changed after step 10, the body is swept in steps 11 and 12, which bridges the gap until
        // its contacts are back.
        b->sweptUntilStep = world->stepCount + 2;
    }
    b->body->SetGravityScale(rb.gravityScale());
    b->body->SetAwake(true);
    // Runs after the type change, since a body that just became dynamic needs the component's
    // mass.
    world->RefreshMass(*b);
}

Vector2 PhysicsModule::Velocity(const Rigidbody2D& rb) const {
    World::Body* b = world->FindBody(rb);
    return b ? FromB2(b->body->GetLinearVelocity()) : rb.storedVelocity;
}

// Without a body nothing happens here; the component stores the value itself.
void PhysicsModule::SetVelocity(Rigidbody2D& rb, Vector2 velocity) {
    if (World::Body* b = world->FindBody(rb)) b->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsModule::AngularVelocity(const Rigidbody2D& rb) const {
    World::Body* b = world->FindBody(rb);
    return b ? b->body->GetAngularVelocity() * Mathf::Rad2Deg : rb.storedAngularVelocity;
}

void PhysicsModule::SetAngularVelocity(Rigidbody2D& rb, float degreesPerSecond) {
    if (World::Body* b = world->FindBody(rb)) b->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void PhysicsModule::ApplyForce(Rigidbody2D& rb, Vector2 force, const Vector2* worldPoint, ForceMode2D mode) {
    World::Body* b = world->FindBody(rb);
    if (!b) return;
    b2Vec2 point = worldPoint ? ToB2(*worldPoint) : b->body->GetWorldCenter();
    // An impulse changes velocity at once, a force acts over the next step: on mass 2, an impulse
    // of 10 adds 5, while a force of 10 over 0.02 seconds adds 0.1. Both wake the body.
    if (mode == ForceMode2D::Impulse) b->body->ApplyLinearImpulse(ToB2(force), point, true);
    else b->body->ApplyForce(ToB2(force), point, true);
}

void PhysicsModule::ApplyTorque(Rigidbody2D& rb, float torque, ForceMode2D mode) {
    World::Body* b = world->FindBody(rb);
    if (!b) return;
    if (mode == ForceMode2D::Impulse) b->body->ApplyAngularImpulse(torque, true);
    else b->body->ApplyTorque(torque, true);
}
