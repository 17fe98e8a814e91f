/*
 * Take builds one child sprite per usable picture, Update ages the group, and Place sinks the
 * parent and thins the children until Clear destroys them. A negative age marks the idle state, in
 * which Update does nothing.
 */
#include "engine/fx/FadingCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"

void FadingCopy::Take(const std::vector<SpriteRenderer*>& pictures) {
    Clear();
    // An earlier fade may have left this object sunk; it returns to the origin before the children
    // get their world positions, so Place's offset starts from zero.
    transform()->SetPosition({0, 0, 0});
    for (SpriteRenderer* original : pictures) {
        if (!original || !original->sprite) continue;
        GameObject* copy = GameObject::Create(original->gameObject()->name + " copy", transform());
        Transform* from = original->transform();
        copy->transform()->SetPosition(from->position());
        copy->transform()->SetRotation(from->rotation());
        copy->transform()->SetLocalScale(from->lossyScale());
        auto* renderer = copy->AddComponent<SpriteRenderer>();
        renderer->sprite = original->sprite;
        renderer->color = original->color;
        renderer->sortingOrder = original->sortingOrder;
        copies.push_back({renderer, original->color.a});
    }
    age = 0;
    Place();
}

void FadingCopy::Update() {
    if (age < 0) return;
    age += Time::deltaTime();
    Place();
}

void FadingCopy::Place() {
    const float t = Mathf::Clamp01(age / fadeTime);
    transform()->SetPosition({0, -sinkDistance * t * t, 0});
    // Scaled from the stored alpha, not the current one, or the fade would compound each frame: at
    // t = 0.5 an alpha of 0.8 shows as 0.4.
    for (Copy& copy : copies)
        if (copy.renderer) copy.renderer->color.a = copy.alpha * (1 - t);
    if (t >= 1) Clear();
}

void FadingCopy::Clear() {
    for (Copy& copy : copies)
        if (copy.renderer) Object::Destroy(copy.renderer->gameObject());
    copies.clear();
    age = -1;
}
