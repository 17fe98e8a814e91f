#pragma once
#include "engine/core/Core.h"

class Collider2D;
class Rigidbody2D;

// What the items on the target's rim share: finding the scene's target and leaving it.
class BoardItem {
public:
    // The object of the scene's TargetController, or null when the scene has none.
    static GameObject* FindTarget();
    // Where a finished stage pushes items from: the target's centre, or the item itself.
    static Vector2 PushCentre(const Ref<GameObject>& target, const Transform& item);
    // A finished stage: the item stops blocking (`collider` off) and flies outward from the
    // push centre with `impulse` and `torque`; it is gone 2 s later. Null parts are skipped.
    static void FlyOffOutward(const Ref<GameObject>& target, Transform& item, Collider2D* collider, Rigidbody2D* body,
                              float impulse, float torque);
};
