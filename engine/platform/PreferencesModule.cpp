/*
 * Forwards engine callbacks to the store, which skips writing when nothing has changed.
 */
#include "engine/platform/PreferencesModule.h"

#include <utility>

PreferencesModule::PreferencesModule(std::filesystem::path folder) : store(std::move(folder)) {}

void PreferencesModule::SceneLoading() { store.SaveIfDirty(); }

void PreferencesModule::Quitting() { store.SaveBeforeExit(); }
