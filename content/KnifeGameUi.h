#pragma once
#include <vector>

#include "engine/core/Core.h"

class FloatingLabels;
class SceneContext;
class Text;
class ScreenFlash;
class TweenEvents;
class UIManagerKnife;

// The play scene's interface, wired to the screen manager: the in-game HUD (stage label, coin
// counter, knife icons, boss banner, page dots) under the fade curtain, the home screen with
// its settings page and free-coin panel, the continue offer, the game-over screen, the exit
// dialog (Escape opens it) and the no-internet panel. Every top-level panel keeps to the
// screen's safe area.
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
        // What the world's feedback (KnifeGameFeedback) draws with on the canvas.
        ScreenFlash* screenFlash = nullptr;
        FloatingLabels* coinLabels = nullptr;
        TweenEvents* coinPulse = nullptr;
        GameObject* newBestLabel = nullptr;
        Text* attemptCoinLine = nullptr;
        Text* attemptNewBestLine = nullptr;
        GameObject* arrivalSpinner = nullptr;
    };

    static Built Build(SceneContext& context);
};
