#pragma once
#include <memory>

class Engine;
class SceneContext;

// The game's scenes on an engine: registers the play scene with the shared context and asks for
// the opening scene (the play scene; its first load of a run resets the progress and loads
// itself again).
class GameScenes {
public:
    static void Register(Engine& engine, std::shared_ptr<SceneContext> context);
    static void OpenFirstScene(Engine& engine);
};
