#pragma once
#include <string>

// Static access to the preference store of the running engine's PreferencesModule.
// Without an engine or without that module nothing persists: reads give their defaults and
// writes are dropped, with one warning per run so a missing set-up is noticed.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Starts writing the store to the disk now, without waiting for it (see PreferencesModule).
    static void Save();
};
