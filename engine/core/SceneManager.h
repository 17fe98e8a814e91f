#pragma once
#include <functional>
#include <string>

class Scene;

// Scenes by name. A load requested now happens at the start of the next frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static void LoadScene(const std::string& name);
    static Scene& GetActiveScene();
};
