#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

// One loaded scene: owns its objects in creation order, and the templates its build made.
class Scene {
public:
    explicit Scene(std::string name) : sceneName(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return sceneName; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> templates;
};
