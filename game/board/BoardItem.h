#pragma once
#include "engine/core/Core.h"

// What the items on the target's rim share: finding the scene's target.
class BoardItem {
public:
    // The object of the scene's TargetController, or null when the scene has none.
    static GameObject* FindTarget();
    // Where a finished stage pushes items from: the target's centre, or the item itself.
    static Vector2 PushCentre(const Ref<GameObject>& target, const Transform& item);
};
