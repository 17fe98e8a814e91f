#pragma once
#include <filesystem>
#include <optional>

#include "engine/core/EngineModule.h"
#include "engine/platform/PreferenceStore.h"

// Owns the running program's preference store and persists its dirty values, so a killed
// process, a closed tab or a phone's task killer loses at most the last moment of play:
// - at most saveDelaySeconds of the engine's real time after the first unsaved change (the
//   fixed clock of a headless run keeps this deterministic); a steady stream of changes, a coin
//   every frame, still saves at that pace instead of waiting for a quiet moment;
// - at once when the host says the game goes out of sight (PersistNow: the window loses focus
//   or is minimised, the page is hidden);
// - before every scene load;
// - when the application quits (the last save, whose failure says the run's progress is lost).
// Each save but the last is written in the background (PreferenceStore::StartSave), so no frame
// waits for the disk; the last one waits for those before it and is written before the quit
// goes on. PlayerPrefs reaches the store through the engine's module list.
class PreferencesModule : public EngineModule {
public:
    // Long enough to gather the changes of one moment of play into one write, short enough that
    // nothing earned more than about a second ago is lost.
    static constexpr double saveDelaySeconds = 0.75;

    // Locks the folder and loads "<folder>/prefs.json" (see PreferenceStore for damaged files
    // and for a folder another process holds).
    explicit PreferencesModule(std::filesystem::path folder);

    PreferenceStore& Store() { return store; }

    // Starts saving what is dirty now: the game may not get another frame. (In the browser,
    // which has no threads here, the save is written before this returns.)
    void PersistNow();
    // True when the run's last save failed: its progress is lost.
    bool LastSaveFailed() const { return lastSaveFailed; }

    void SceneLoading() override;
    void FrameEnded() override;
    void Quitting() override;

private:
    PreferenceStore store;
    std::optional<double> dirtySince;  // the engine's real time of the first unsaved change
    bool lastSaveFailed = false;
};
