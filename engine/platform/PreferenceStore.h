#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/FolderLock.h"

// Integers and texts by key, kept in memory and written to "<folder>/prefs.json".
//
// The file is one JSON object; each key maps to an integer or a string. Writes go through
// AtomicFile: after a crash at any moment the file holds the old or the new values, never a mix.
// The folder is made 0700 when missing (ApplicationFolders::MakeFolder) and the file is 0600.
// Opening the folder takes its FolderLock, so a second process on the same folder is refused
// (FolderInUseError) instead of overwriting this one's progress.
//
// A prefs.json that links to a regular file is read and replaced through the link, which stays.
// The lock of the folder that file is in is taken too, so two data folders linking to one file
// are refused like two instances on one folder; a save only writes into that folder, so a link
// pointed elsewhere during the run is not followed there. A file with a second name (a hard
// link) needs nothing more: the first save replaces this folder's name only, and the other
// name keeps the file as it was.
//
// Loading (in the constructor):
// - no file: empty store;
// - a file that cannot be read, is not a regular file (a FIFO, a link to a device), is larger
//   than maxFileBytes, is not JSON, has bytes after its JSON value, is not an object or has more
//   than maxKeys keys: it is renamed aside to "prefs.json.damaged-<local time>" (a numbered
//   suffix keeps earlier set-aside files), one warning names both paths, and the store starts
//   empty;
// - an object with some values that are neither an integer within int range nor a string
//   (floats, bools, arrays, null, huge numbers): the good values are kept, the bad keys are
//   ignored, and since the next save would drop them, a copy of the original file is set
//   aside under the same naming first. One warning names the keys and the copy.
//
// Texts and keys are UTF-8. Invalid byte sequences are replaced by U+FFFD when they are set,
// so what is read back in this run equals what a later run reads from the file.
//
// Nothing is written implicitly: the owner (PreferencesModule) starts saves at the moments it
// persists and calls SaveBeforeExit() last. A started save writes on the store's own thread
// (BackgroundWriter), so the frame that starts it never waits for the disk; its outcome is
// taken on the next CollectFinishedSaves(). A failed save leaves the file as it was, keeps the
// values dirty and logs one warning per run of consecutive failures. One set of limits
// (maxKeys, maxFileBytes) holds for loading and saving: a file that loads can always be saved
// back (written compact when the indented form would not fit), and values beyond the limits
// are not saved, since the next start would set the file aside.
//
// Before each save the folder's lock is checked (FolderLock::Keep): a lock removed with its
// folder is taken again; once another instance has used the folder, nothing more is saved.
//
// To be used from one thread. Stores of one folder in one process share its lock.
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

    // Writes every value to the disk now, dirty or not, once a started save has finished. True
    // when the file holds them.
    bool Save();
    // Save() only when a value changed since the last successful save; true when nothing is
    // left unsaved.
    bool SaveIfDirty();
    // SaveIfDirty() as the run's last save: a failure warns that this run's progress is lost,
    // since no later save will try again.
    bool SaveBeforeExit();
    // Save() without waiting: the values as they are now are written in the background.
    void StartSave();
    // StartSave() when a change is neither on the disk nor on its way there.
    void StartSaveIfDirty();
    // Takes the outcomes of the started saves that have finished: a failure warns as Save()'s
    // does and leaves the values to the next save.
    void CollectFinishedSaves();
    // Returns once the started saves have finished, and collects them.
    void WaitForSaves();

    // A change is not known to be on the disk.
    bool IsDirty() const { return onDisk != changes; }
    // A change is neither on the disk nor on its way there: a save is still to be started.
    bool NeedsSave() const { return handedOver != changes; }

    std::filesystem::path FilePath() const;

private:
    using Value = std::variant<int, std::string>;

    void Store(const std::string& key, Value value);
    void WarnOfOtherType(const std::string& key, const std::string& held, const std::string& readAs) const;
    void LockLinkedStore();
    void Load();
    bool WriteNow(bool last);
    std::optional<std::string> Compose(bool last);
    bool Report(std::uint64_t saved, const std::optional<std::string>& problem, bool last);
    // Runs on the writer's thread: reads only what the constructor set.
    std::optional<std::string> WriteContent(const std::string& content) const;
    std::filesystem::path WriteTarget(std::string& problem) const;
    std::string Serialize() const;
    // Why `keys` keys in a file of `bytes` bytes are too many, or nothing when they fit.
    static std::optional<std::string> BeyondLimits(size_t keys, size_t bytes);
    std::filesystem::path SetAsidePath() const;

    std::filesystem::path folder;
    std::shared_ptr<FolderLock> lock;
    // The lock of the folder a linked prefs.json's file is in (the folder's own lock otherwise),
    // and that folder, resolved.
    std::shared_ptr<FolderLock> storeLock;
    std::filesystem::path storeFolder;
    std::map<std::string, Value> values;
    // Changes are counted; a save holds every change up to the count it was made at.
    std::uint64_t changes = 0;
    std::uint64_t handedOver = 0;  // the count the latest save started (or made) at
    std::uint64_t onDisk = 0;      // the count the file is known to hold
    bool saveFailing = false;
    mutable std::set<std::string> keysWarnedOfTheirType;
    // Last: destroyed first, finishing its write while what the write reads is still there.
    BackgroundWriter writer;
};
