#include "engine/platform/PreferencesModule.h"

#include <utility>

#include "engine/core/Engine.h"

PreferencesModule::PreferencesModule(std::filesystem::path folder) : store(std::move(folder)) {}

void PreferencesModule::PersistNow() {
    store.StartSaveIfDirty();
    dirtySince.reset();
}

void PreferencesModule::SceneLoading() { PersistNow(); }

// A failed save starts a new wait, so a full disk is tried again at the same pace, not every frame.
void PreferencesModule::FrameEnded() {
    store.CollectFinishedSaves();
    if (!store.NeedsSave()) {
        dirtySince.reset();
        return;
    }
    const double now = Engine::Current().time.realtimeSinceStartup;
    if (!dirtySince) dirtySince = now;
    else if (now - *dirtySince >= saveDelaySeconds) PersistNow();
}

void PreferencesModule::Quitting() { lastSaveFailed = !store.SaveBeforeExit(); }
