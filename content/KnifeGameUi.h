#pragma once
#include <vector>

#include "engine/core/Core.h"

class SceneContext;
class UIManagerKnife;

// The play scene's canvas: home screen, HUD, continue offer, game-over screen and curtain,
// wired to the screen manager. A first, plain layout: every element the screen manager and the
// game manager use is there and every button sits where a player can press it.
class KnifeGameUi {
public:
    // What the game manager needs from the canvas besides the screen manager.
    struct Built {
        UIManagerKnife* manager = nullptr;
        Transform* knifeCountUI = nullptr;
        GameObject* PaggingImgPage = nullptr;
        GameObject* PaggingImgPage1 = nullptr;
        std::vector<Ref<GameObject>> ActivePaggingImg;
        std::vector<Ref<GameObject>> ActivePaggingImg1;
    };

    static Built Build(SceneContext& context);
};
