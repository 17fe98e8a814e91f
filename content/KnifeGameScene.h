#pragma once

class Scene;
class SceneContext;

// Builds the play scene "knifegame": the run-long services first (duplicates brought by later
// loads remove themselves), then the camera and background, the target with its pieces, the
// game manager with the scene data and the templates, the player state and the canvas.
class KnifeGameScene {
public:
    static constexpr const char* name = "knifegame";

    static void Build(Scene& scene, SceneContext& context);

private:
    static void BuildServices(SceneContext& context);
    static void BuildWorld(SceneContext& context);
};
