#pragma once

class SceneContext;
class SpriteRenderer;

// The night sky behind a scene's world, over the camera's whole frame: the sky picture covering
// it, and the hills along its bottom edge, drawn just above the sky (FrameCover places both).
class WorldBackdrop {
public:
    struct Built {
        SpriteRenderer* sky = nullptr;
        SpriteRenderer* hills = nullptr;
    };

    static Built Build(SceneContext& context, int sortingOrder);
};
