#include "game/board/BoardItem.h"

#include "game/board/TargetController.h"

GameObject* BoardItem::FindTarget() {
    TargetController* target = FindObjectOfType<TargetController>();
    return target ? target->gameObject() : nullptr;
}

Vector2 BoardItem::PushCentre(const Ref<GameObject>& target, const Transform& item) {
    return target ? target->transform()->position() : item.position();
}
