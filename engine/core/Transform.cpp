/*
 * Keeps a local pose per transform and derives world values by walking up the parents. Each change
 * stamps the transform with a new number from one shared counter, and the highest stamp on the
 * path to the root tells whether a cached world value still holds. Changing a parent therefore
 * never has to visit its children. World setters convert into the parent's space and go through
 * the local setters, while SetParent combines these steps to keep a world pose across a move.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
// Shared by all transforms so that a new stamp exceeds every earlier one. With parent at 5 and
// child at 9, touching the parent may give 10 and lifts the child's poseVersion; a count per
// transform would give 6 and leave the maximum at 9.
uint64_t& PoseCounter() {
    static uint64_t counter = 0;
    return counter;
}
// An axis scaled to zero can't be inverted; it yields 0 instead of infinity or NaN.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// Copies the local pose only. The copy starts without parent or children and with empty caches, so
// it has to be attached separately.
Transform::Transform(const Transform& other)
    : Component(other), localPos(other.localPos), localRot(other.localRot), localScl(other.localScl) {}

void Transform::Touch() { ownVersion = ++PoseCounter(); }

template <class Value, class Compute>
Value Transform::Cached(WorldCache<Value>& cache, Compute compute) const {
    const uint64_t version = poseVersion();
    if (cache.version != version) {
        cache.value = compute();
        cache.version = version;
    }
    return cache.value;
}

uint64_t Transform::poseVersion() const {
    uint64_t v = ownVersion;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) v = std::max(v, t->ownVersion);
    return v;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Rotate multiplies onto the stored rotation again and again; normalising keeps rounding
    // errors from building up.
    localRot = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    Touch();
}

Vector3 Transform::position() const {
    // Without a parent the local value is the world value, so no cache is needed.
    if (!parentTransform) return localPos;
    return Cached(cachedPosition, [&] { return parentTransform->TransformPoint(localPos); });
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parentTransform) return localRot;
    return Cached(cachedRotation, [&] { return (parentTransform->rotation() * localRot).normalized(); });
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (!parentTransform) return localScl;
    return Cached(cachedScale, [&] { return Vector3::Scale(parentTransform->lossyScale(), localScl); });
}

void Transform::Rotate(Vector3 axis, float degrees) {
    SetLocalRotation(localRot * Quaternion::AngleAxis(degrees, axis));
}

void Transform::Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRot * Quaternion::Euler(eulerDegrees)); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate. With scale 2, a quarter turn from x to y and position
    // (5,0,0), the point (1,0,0) becomes (2,0,0), (0,2,0) and finally (5,2,0).
    Vector3 p = localPos + localRot * Vector3::Scale(localScl, local);
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the steps of TransformPoint in reverse, starting from the root's.
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(localRot) * (inParent - localPos), localScl);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before Attach, because afterwards these would be computed through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Attach(newParent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. An axis the parent
        // scales to zero ends up 0.
        localScl = parentTransform ? SafeDivide(worldScale, parentTransform->lossyScale()) : worldScale;
    }
    // The scale was written directly, not through its setter, so the version has to move here.
    Touch();
    if (gameObject()) Engine::Current().OnHierarchyChanged(gameObject());
}

// A new parent moves the world pose: the version changes with it.
void Transform::Attach(Transform* newParent) {
    // Does no cycle check, so callers must rule cycles out: the parent walks would never end in
    // one.
    Touch();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    // Reordering leaves the pose version alone, since no world value depends on sibling order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin(), this);
}

Transform* Transform::Find(const std::string& childName) const {
    // With duplicate names the first in sibling order wins.
    for (Transform* c : children)
        if (c->gameObject() && c->gameObject()->name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk begins at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor) return true;
    return false;
}
