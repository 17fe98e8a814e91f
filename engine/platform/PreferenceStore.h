#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/platform/FolderLock.h"

// Integers and texts by key, kept in memory and written to "<folder>/prefs.json".
//
// The file is one JSON object; each key maps to an integer or a string. Writes go through
// AtomicFile: after a crash at any moment the file holds the old or the new values, never a mix.
// A prefs.json that links to a regular file is read and replaced through the link, which stays.
// Opening the folder takes its FolderLock, so a second process on the same folder is refused
// (FolderInUseError) instead of overwriting this one's progress.
//
// Loading (in the constructor):
// - no file: empty store;
// - a file that cannot be read, is not a regular file (a FIFO, a link to a device), is larger
//   than maxFileBytes, is not JSON, is not an object or has more than maxKeys keys: it is
//   renamed aside to "prefs.json.damaged-<local time>" (a numbered suffix keeps earlier
//   set-aside files), one warning names both paths, and the store starts empty;
// - an object with some values that are neither an integer within int range nor a string
//   (floats, bools, arrays, null, huge numbers): the good values are kept, the bad keys are
//   ignored, and since the next save would drop them, a copy of the original file is set
//   aside under the same naming first. One warning names the keys and the copy.
//
// Texts and keys are UTF-8. Invalid byte sequences are replaced by U+FFFD when they are set,
// so what is read back in this run equals what a later run reads from the file.
//
// Nothing is written implicitly: the owner (PreferencesModule) calls SaveIfDirty() at the
// moments it persists and SaveBeforeExit() last. A failed save leaves the file as it was, keeps
// the values dirty and logs one warning per run of consecutive failures. One set of limits
// (maxKeys, maxFileBytes) holds for loading and saving: a file that loads can always be saved
// back (written compact when the indented form would not fit), and values beyond the limits
// are not saved, since the next start would set the file aside.
//
// Before each save the folder's lock is checked (FolderLock::Keep): a lock removed with its
// folder is taken again; once another instance has used the folder, nothing more is saved.
//
// Not thread-safe. Stores of one folder in one process share its lock.
class PreferenceStore {
public:
    // A real file holds a few dozen keys (settings, progress, one per unlocked knife) in a few
    // kilobytes; even a catalogue of thousands of knives stays far below these. Past them a
    // file costs seconds and hundreds of megabytes to load and is rewritten at every save.
    static constexpr std::uintmax_t maxFileBytes = 4u * 1024u * 1024u;
    static constexpr size_t maxKeys = 100000;

    // Creates the folder (with its parents) if missing, locks it and loads the file. Throws
    // FolderInUseError when another process holds the folder.
    explicit PreferenceStore(std::filesystem::path folder);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Stored integer, or defaultValue if the key is absent or holds a text. A key read as
    // the other type than it holds warns once per key.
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
    // SaveIfDirty() as the run's last save: a failure warns that this run's progress is lost,
    // since no later save will try again.
    bool SaveBeforeExit();
    bool IsDirty() const { return dirty; }

    std::filesystem::path FilePath() const;

private:
    using Value = std::variant<int, std::string>;

    void Store(const std::string& key, Value value);
    void WarnOfOtherType(const std::string& key, const std::string& held, const std::string& readAs) const;
    void Load();
    bool Write(bool last);
    bool WriteFile(std::string& error) const;
    std::filesystem::path WriteTarget() const;
    std::string Serialize() const;
    // Why `keys` keys in a file of `bytes` bytes are too many, or nothing when they fit.
    static std::optional<std::string> BeyondLimits(size_t keys, size_t bytes);
    std::filesystem::path SetAsidePath() const;

    std::filesystem::path folder;
    std::shared_ptr<FolderLock> lock;
    std::map<std::string, Value> values;
    bool dirty = false;
    bool saveFailing = false;
    mutable std::set<std::string> keysWarnedOfTheirType;
};
