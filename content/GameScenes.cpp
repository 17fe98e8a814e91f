/*
 * Ties scene names to builders that share one context, then requests the play scene by its name.
 */
#include "content/GameScenes.h"

#include "content/KnifeGameScene.h"
#include "content/SceneContext.h"
#include "content/ShopScene.h"
#include "engine/core/Core.h"

// Each lambda captures its own copy of the shared_ptr, so the context lives as long as the engine
// keeps either builder.
void GameScenes::Register(Engine& engine, std::shared_ptr<SceneContext> context) {
    // Each build first takes in what streamed in since the last one.
    engine.RegisterScene(KnifeGameScene::name, [context](Scene& scene) {
        context->TakeArrivals();
        KnifeGameScene::Build(scene, *context);
    });
    engine.RegisterScene(ShopScene::sceneName, [context](Scene&) {
        context->TakeArrivals();
        ShopScene::Build(*context);
    });
}

void GameScenes::OpenFirstScene(Engine& engine) { engine.LoadScene(KnifeGameScene::name); }
