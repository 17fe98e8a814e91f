#pragma once
#include <filesystem>

#include "engine/core/EngineModule.h"
#include "engine/platform/PreferenceStore.h"

// Owns the running program's preference store and persists its dirty values at the moments
// a game expects them kept: before every scene load and when the application quits (the last
// save, whose failure says the run's progress is lost).
// PlayerPrefs reaches the store through the engine's module list.
class PreferencesModule : public EngineModule {
public:
    // Locks the folder and loads "<folder>/prefs.json" (see PreferenceStore for damaged files
    // and for a folder another process holds).
    explicit PreferencesModule(std::filesystem::path folder);

    PreferenceStore& Store() { return store; }

    void SceneLoading() override;
    void Quitting() override;

private:
    PreferenceStore store;
};
