/*
 * Builds game objects and changes their components and active state, telling the current engine
 * about each change. The factories funnel into CreateRaw, which hands ownership of the finished
 * object to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

GameObject::GameObject(const std::string& objectName, std::unique_ptr<Transform> transform) {
    name = objectName;
    // The raw pointer is taken before the move below empties the unique_ptr.
    transformComponent = transform.get();
    transform->owner = this;
    components.push_back(std::move(transform));
}

// Components are not copied, so transform() is null on a fresh copy, which also belongs to no
// scene.
GameObject::GameObject(const GameObject& other)
    : Object(other), tag(other.tag), layer(other.layer), activeFlag(other.activeFlag) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return CreateWith<Transform>(name, parent);
}

GameObject* GameObject::CreateTemplate(const std::string& name) { return CreateTemplateWith<Transform>(name); }

GameObject* GameObject::CreateRaw(const std::string& name, std::unique_ptr<Transform> transform, Transform* parent,
                                  bool asTemplate) {
    std::unique_ptr<GameObject> object(new GameObject(name, std::move(transform)));
    return Engine::Current().AdoptObject(std::move(object), parent, asTemplate);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    // Owner and list entry are in place before the engine is told, so its callback sees an
    // attached component.
    components.push_back(std::move(component));
    Engine::Current().OnComponentAdded(raw);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeFlag == value || !IsAlive()) return;
    activeFlag = value;
    Engine::Current().OnHierarchyChanged(this);
}

void GameObject::VisitTree(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    // An inactive object hides its whole subtree. Only its own flag is tested, so a walk may start
    // below an inactive parent.
    if (!IsAlive() || (!includeInactive && !activeFlag)) return;
    visit(const_cast<GameObject&>(*this));
    for (int i = 0; i < transformComponent->childCount(); ++i)
        transformComponent->GetChild(i)->gameObject()->VisitTree(visit, includeInactive);
}
