#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Whole-file replacement that survives crashes and failures. The bytes go to a temporary file
// beside the target, named "<name>.tmp-<process id>-<n>" (unique per process and per call, so
// two writers never share one and a leftover from a killed writer never blocks a later one),
// which is flushed to the disk, renamed over the target, and then the folder is flushed. After
// a crash at any moment the target holds the old or the new bytes; after a failure (a full
// disk, a read-only folder) the old file is left byte for byte and the temporary file is gone.
//
// Only a regular file is replaced: a folder, symbolic link, FIFO, device or socket at the path
// is refused and nothing is renamed over it.
class AtomicFile {
public:
    // Who may read the file written: the player's progress is its owner's alone (0600); a
    // picture written where the player asked for it follows the process's umask, as any file
    // the player makes would.
    enum class Readers { OwnerOnly, AsUmask };

    // True when `path` holds `bytes`. Otherwise false with `problem` set to a phrase that
    // follows "cannot write <path>: " ("it is a device, and only a regular file is replaced",
    // "cannot write the temporary file …: No space left on device").
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& problem,
                      Readers readers = Readers::OwnerOnly);
    // The same, running `beforeRename` once the temporary file is on the disk, just before the
    // path is looked at again and the temporary renamed over it: the seam a test uses to put
    // something at the path in that moment.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& problem,
                      const std::function<void()>& beforeRename, Readers readers = Readers::OwnerOnly);

    // Deletes the temporary files earlier writers of `path` left behind when they were killed.
    // Only for a caller that knows no other process writes `path` (it holds the folder's lock);
    // the temporary files this process is writing at the moment (on another thread) stay.
    static void RemoveLeftovers(const std::filesystem::path& path);
};
