#pragma once
#include <filesystem>

#include "engine/core/EngineModule.h"
#include "engine/platform/PreferenceStore.h"

// Owns the running program's preference store and persists its dirty values at the moments
// a game expects them kept: before every scene load and when the application quits.
// PlayerPrefs reaches the store through the engine's module list.
class PreferencesModule : public EngineModule {
public:
    // Loads "<folder>/prefs.json" (see PreferenceStore for damaged files).
    explicit PreferencesModule(std::filesystem::path folder);

    PreferenceStore& Store() { return store; }

    void SceneLoading() override;
    void Quitting() override;

private:
    PreferenceStore store;
};
