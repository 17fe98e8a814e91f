#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/CachedCast.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Scene;

// A node of a scene: owns its components; the first one is always its Transform (a
// RectTransform for UI objects). Create objects through the static factories, never directly.
class GameObject : public Object {
public:
    ~GameObject() override;

    // A new active object in the scene being built (outside a build: the active scene), or
    // under `parent` in the parent's scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // The same with a specialised transform, e.g. CreateWith<RectTransform>("Panel", canvas).
    template <class TransformType>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr);
    // A template: kept outside every scene, never updated or drawn, cloned by Instantiate.
    // It lives as long as the scene whose build made it (or for good when made outside a build).
    static GameObject* CreateTemplate(const std::string& name);
    template <class TransformType>
    static GameObject* CreateTemplateWith(const std::string& name);

    Transform* transform() const { return transformComponent; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    void SetActive(bool value);
    bool activeSelf() const { return activeFlag; }
    // Active itself and through every parent (always false for templates).
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    bool isTemplate() const { return templateFlag; }
    Scene* scene() const { return owningScene; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const std::string& t) const { return tag == t; }

private:
    friend class Engine;
    friend class Component;
    GameObject(const std::string& name, std::unique_ptr<Transform> transform);
    GameObject(const GameObject& other);  // shallow: name, tag, layer, active flag

    static GameObject* CreateRaw(const std::string& name, std::unique_ptr<Transform> transform, Transform* parent,
                                 bool asTemplate);
    // A fresh component that knows how to copy itself for Instantiate.
    template <class T>
    static std::unique_ptr<T> NewComponent();
    Component* AttachComponent(std::unique_ptr<Component> component);
    void VisitTree(const std::function<void(GameObject&)>& visit, bool includeInactive) const;

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    bool activeFlag = true;
    bool activeInHierarchyFlag = false;
    bool templateFlag = false;
};

template <class T>
std::unique_ptr<T> GameObject::NewComponent() {
    static_assert(std::is_copy_constructible_v<T>, "components must be copyable so that clones work");
    auto c = std::make_unique<T>();
    c->cloner = [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
    };
    return c;
}

template <class TransformType>
GameObject* GameObject::CreateWith(const std::string& name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformType>);
    return CreateRaw(name, NewComponent<TransformType>(), parent, false);
}

template <class TransformType>
GameObject* GameObject::CreateTemplateWith(const std::string& name) {
    static_assert(std::is_base_of_v<Transform, TransformType>);
    return CreateRaw(name, NewComponent<TransformType>(), nullptr, true);
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "AddComponent takes a non-transform component type");
    return static_cast<T*>(AttachComponent(NewComponent<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (c->IsAlive())
            if (auto* typed = CachedCast<T>(c.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components)
        if (c->IsAlive())
            if (auto* typed = CachedCast<T>(c.get())) found.push_back(typed);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(
        [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitTree(
        [&](GameObject& go) {
            for (T* c : go.GetComponents<T>()) found.push_back(c);
        },
        includeInactive);
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
