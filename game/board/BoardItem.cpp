/*
 * Looks up the scene's target and sends rim items away from it, leaving the detaching and pushing
 * to BoardImpulse.
 */
#include "game/board/BoardItem.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardImpulse.h"
#include "game/board/TargetController.h"

namespace {
constexpr float flyOffLifetime = 2.0f;
}  // namespace

GameObject* BoardItem::FindTarget() {
    TargetController* target = FindObjectOfType<TargetController>();
    return target ? target->gameObject() : nullptr;
}

Vector2 BoardItem::PushCentre(const Ref<GameObject>& target, const Transform& item) {
    // Without a target the item is its own centre, so its offset from that centre is zero.
    return target ? target->transform()->position() : item.position();
}

void BoardItem::FlyOffOutward(const Ref<GameObject>& target, Transform& item, Collider2D* collider, Rigidbody2D* body,
                              float impulse, float torque) {
    Vector2 centre = PushCentre(target, item);
    if (collider) collider->SetEnabled(false);
    // An item at (0, 5) around a centre at (0, 2) gets d = (0, 1), whatever its distance.
    Vector2 d = (Vector2{item.position()} - centre).normalized();
    if (body) BoardImpulse::Release(*body, d * impulse, centre, torque);
    Object::Destroy(item.gameObject(), flyOffLifetime);
}
