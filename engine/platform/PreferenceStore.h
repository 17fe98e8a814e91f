#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

// Integers and texts by key, kept in memory and written to "<folder>/prefs.json".
//
// The file is one JSON object; each key maps to an integer or a string. Writes are atomic:
// the new content goes to "prefs.json.tmp", is flushed to the disk, renamed over the file and
// the folder is flushed, so after a crash at any moment the file holds the old or the new
// values, never a mix.
//
// Loading (in the constructor):
// - no file: empty store;
// - a file that cannot be read, is not JSON or is not an object: it is renamed aside to
//   "prefs.json.damaged-<local time>" (a numbered suffix keeps earlier set-aside files), one
//   warning names both paths, and the store starts empty;
// - an object with some values that are neither an integer within int range nor a string
//   (floats, bools, arrays, null, huge numbers): the good values are kept, the bad keys are
//   ignored, and since the next save would drop them, a copy of the original file is set
//   aside under the same naming first. One warning names the keys and the copy.
//
// Texts and keys are UTF-8. Invalid byte sequences are replaced by U+FFFD when they are set,
// so what is read back in this run equals what a later run reads from the file.
//
// Nothing is written implicitly: the owner calls SaveIfDirty() at the moments it persists
// (scene loads, quit, a stop request). A failed save leaves the file as it was, keeps the
// values dirty and logs one warning per run of consecutive failures.
//
// Not thread-safe; one store per folder and process.
class PreferenceStore {
public:
    // Creates the folder (with its parents) if missing and loads the file.
    explicit PreferenceStore(std::filesystem::path folder);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Stored integer, or defaultValue if the key is absent or holds a text.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Stored text, or defaultValue if the key is absent or holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Replaces any earlier value of the key, of either type.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to the disk now, dirty or not. True when the file holds them.
    bool Save();
    // Save() only when a value changed since the last successful save; true when nothing is
    // left unsaved.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty; }

    std::filesystem::path FilePath() const;

private:
    using Value = std::variant<int, std::string>;

    void Store(const std::string& key, Value value);
    void Load();
    bool WriteAtomically(const std::string& content, std::string& error) const;
    std::string Serialize() const;
    std::filesystem::path SetAsidePath() const;

    std::filesystem::path folder;
    std::map<std::string, Value> values;
    bool dirty = false;
    bool saveFailing = false;
};
