/*
 * Ties the play and shop scene names to builder lambdas that each hold a shared_ptr to the
 * context, keeping it alive as long as the engine keeps them.
 */
#include "content/GameScenes.h"

#include "content/KnifeGameScene.h"
#include "content/SceneContext.h"
#include "content/ShopScene.h"
#include "engine/core/Core.h"

void GameScenes::Register(Engine& engine, std::shared_ptr<SceneContext> context) {
    engine.RegisterScene(KnifeGameScene::name, [context](Scene& scene) { KnifeGameScene::Build(scene, *context); });
    engine.RegisterScene(ShopScene::sceneName, [context](Scene&) { ShopScene::Build(*context); });
}

void GameScenes::OpenFirstScene(Engine& engine) { engine.LoadScene(KnifeGameScene::name); }
