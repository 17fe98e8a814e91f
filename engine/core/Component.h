#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class Behaviour;
class GameObject;
class Transform;

// A part of a game object. Every component gets the lifecycle calls below; behaviours add the
// per-frame ones. Components must be copyable: Instantiate clones them by copy construction, and
// every Ref the copy holds then follows the clone (see Ref).
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Once, the first time the object is active in the hierarchy.
    virtual void Awake() {}
    // Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    // Each time it stops being active and enabled (also just before OnDestroy).
    virtual void OnDisable() {}
    // Once, when destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    // Whether the component itself is switched on (behaviours can be switched off).
    virtual bool IsEnabledSelf() const { return true; }

private:
    friend class GameObject;
    friend class Engine;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // The engine asks this on every spawn and destroy; cheaper than a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    GameObject* owner = nullptr;
    Cloner cloner = nullptr;
    bool awoken = false;
    bool enabledDelivered = false;  // OnEnable was called and OnDisable not since
};
