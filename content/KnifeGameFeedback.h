#pragma once
#include "content/KnifeGameUi.h"

class Camera;
class SceneContext;
class TargetController;

// The play scene's feedback in the world, one listener per moment (a knife stuck, a bounce, an
// apple paid, a stage won, an attempt over), and what they draw with: the camera's shake, the
// flash over the target, the sparks of a bounced throw, the apple's juice, the crumbs of a
// break, the boss picture's after-image and the sinking copy of the board. The moments drawn
// only on the canvas are built with their widgets (KnifeGameUi).
class KnifeGameFeedback {
public:
    static void Build(SceneContext& context, Camera& camera, TargetController& target, const KnifeGameUi::Built& ui);
};
