/*
 * Collects a scene's living top-level objects in creation order; the returned pointers remain
 * owned by the scene.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

// Defined here because destroying the object lists needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : objects)
        if (go->IsAlive() && !go->transform()->parent()) roots.push_back(go.get());
    return roots;
}
