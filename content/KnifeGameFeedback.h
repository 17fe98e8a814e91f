#pragma once
#include "content/KnifeGameUi.h"

class Camera;
class SceneContext;
class TargetController;

// The play scene's feedback (GameFeedback) and what it draws with in the world: the camera's
// shake, the flash over the target, the sparks of a bounced throw, the crumbs of a break and
// the boss picture's after-image. Its looks and strengths are set here.
class KnifeGameFeedback {
public:
    static void Build(SceneContext& context, Camera& camera, TargetController& target, const KnifeGameUi::Built& ui);
};
