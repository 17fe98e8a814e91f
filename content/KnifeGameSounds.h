#pragma once

class GameObject;
class SceneContext;

// The play scene's sound beyond the service's entries: how the throw and the hit vary from
// play to play, the sounds of the moments (last knife, stage clear, a boss's entrance and
// defeat), and the boss stages' own music loop (clips named by the scene data's sceneClips).
// The spreads and levels are set here.
class KnifeGameSounds {
public:
    // On the sound service's object, before the service itself.
    static void AddVariation(GameObject& soundService, const SceneContext& context);
    static void Build(SceneContext& context);
};
