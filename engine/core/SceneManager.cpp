/*
 * Forwards scene registration, loading and lookup to whichever engine is current at the call, and
 * keeps no state itself.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Engine::Current().RegisterScene(name, std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }
