#pragma once
#include <filesystem>
#include <string>

// A folder of the browser build's file system kept in IndexedDB (emscripten's IDBFS). Mount
// reads the stored files back before anything opens them; PersistIfChanged writes the folder
// back whenever a file in it changed, so a save is complete once IndexedDB holds it.
class IndexedDbFolder {
public:
    // Mounts `folder` and calls `ready` once the stored files are in it (or, when IndexedDB
    // cannot be read, after one warning, with the folder empty and never written back).
    static void Mount(const std::filesystem::path& folder, void (*ready)());

    // Calls `leaving(context)` each time the page goes out of sight or may be discarded without
    // another word (hidden, left, frozen): a phone ends background tabs at will, so a save and
    // the sync to IndexedDB must start right there.
    static void OnPageLeaving(void (*leaving)(void*), void* context);

    explicit IndexedDbFolder(std::filesystem::path folder) : folder(std::move(folder)) {}
    // Cheap when nothing changed: compares names, sizes and modification times.
    void PersistIfChanged();
    // Hands the folder's files to IndexedDB at once, within the calling event handler: for a
    // page about to be hidden or unloaded, where an ordinary sync would not get to its writes.
    void PersistNow();

private:
    std::string Signature() const;

    std::filesystem::path folder;
    std::string persisted;
};
