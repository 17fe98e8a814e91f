#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Position, rotation and scale of a game object, relative to its parent, and its place in the
// hierarchy. Children keep their order. Euler angles read back in [0, 360).
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p);
    Vector3 position() const;
    void SetPosition(Vector3 p);

    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s);
    // World scale, ignoring any shear the parents' rotations would add.
    Vector3 lossyScale() const;

    // Turns about `axis` given in the object's own space.
    void Rotate(Vector3 axis, float degrees);
    // Turns by Euler angles (z, then x, then y) in the object's own space.
    void Rotate(Vector3 eulerDegrees);
    // Moves by `delta` in world space.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Transform* parent() const { return parentTransform; }
    // With worldPositionStays the object keeps its world pose; otherwise its local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child with this name, or null.
    Transform* Find(const std::string& childName) const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped on every change of this transform or any parent; cheap change detection for
    // systems that mirror poses (physics, rendering).
    uint64_t poseVersion() const;

private:
    friend class Engine;
    void Touch();
    void Attach(Transform* newParent);

    // A world value with the pose version it was computed at: the world pose is read many times
    // a frame (physics, drawing, behaviours) and changes far less often.
    static constexpr uint64_t kNeverComputed = ~uint64_t{0};
    template <class Value>
    struct WorldCache {
        uint64_t version = kNeverComputed;
        Value value{};
    };
    template <class Value, class Compute>
    Value Cached(WorldCache<Value>& cache, Compute compute) const;

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    uint64_t ownVersion = 0;
    mutable WorldCache<Vector3> cachedPosition;
    mutable WorldCache<Quaternion> cachedRotation;
    mutable WorldCache<Vector3> cachedScale;
};
