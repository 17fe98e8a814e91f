/*
 * Forwards each call to the preference store of the engine running at that moment. Every function
 * looks the store up afresh through CurrentStore and keeps no pointer, so none can outlive the
 * module that owns the store. The only state here is the flag that limits the missing-store
 * warning.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/PreferencesModule.h"

namespace {
bool warnedMissingStore = false;
// Initialising this constant registers the reset, which lets the warning appear again after it
// runs.
const bool registered = StaticState::Register([] { warnedMissingStore = false; });

PreferenceStore* CurrentStore() {
    if (Engine::Exists())
        if (auto* module = Engine::Current().GetModule<PreferencesModule>()) return &module->Store();
    if (!warnedMissingStore) {
        warnedMissingStore = true;
        Log::Warning("no preference store is installed: preferences read as defaults and are not kept");
    }
    return nullptr;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    PreferenceStore* store = CurrentStore();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    PreferenceStore* store = CurrentStore();
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (PreferenceStore* store = CurrentStore()) store->SetInt(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (PreferenceStore* store = CurrentStore()) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PreferenceStore* store = CurrentStore();
    // Without a store this is false, the same answer as for an absent key.
    return store && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (PreferenceStore* store = CurrentStore()) store->DeleteKey(key);
}

void PlayerPrefs::Save() {
    // Writes even when nothing changed; a failed write surfaces only when PreferencesModule
    // collects finished saves.
    if (PreferenceStore* store = CurrentStore()) store->StartSave();
}
