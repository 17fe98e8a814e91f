#include "ReplayScratchFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/FolderLock.h"

namespace fs = std::filesystem;

namespace {
// The player's own folder (never one reached through a link) that holds preferences.
bool IsOwnFolderWithPreferences(const fs::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return false;
    return ::lstat((folder / "prefs.json").c_str(), &status) == 0;
}

// The folder's lock file locked by us, when no live process holds it; -1 otherwise (also when
// it has none: a replay that is making its folder right now).
int LockIfAbandoned(const fs::path& folder) {
    const int fd = ::open((folder / FolderLock::fileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}
}  // namespace

std::unique_ptr<ReplayScratchFolder> ReplayScratchFolder::Make() {
    const fs::path temporary = fs::temp_directory_path();
    RemoveAbandoned(temporary);
    std::string name = (temporary / (std::string(namePrefix) + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        throw fs::filesystem_error("cannot make a folder for the recorded preferences", temporary,
                                   std::error_code(errno, std::generic_category()));
    return std::unique_ptr<ReplayScratchFolder>(new ReplayScratchFolder(name));
}

ReplayScratchFolder::ReplayScratchFolder(fs::path made) : folder(std::move(made)), lock(FolderLock::Take(folder)) {}

// The lock goes after the folder, so no other replay takes the folder for abandoned meanwhile.
ReplayScratchFolder::~ReplayScratchFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Each is removed under its lock, so two replays starting at once do not both go through it.
void ReplayScratchFolder::RemoveAbandoned(const fs::path& temporary) {
    std::error_code error;
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error))
        if (entry.path().filename().string().rfind(namePrefix, 0) == 0) candidates.push_back(entry.path());
    for (const fs::path& folder : candidates) {
        if (!IsOwnFolderWithPreferences(folder)) continue;
        const int fd = LockIfAbandoned(folder);
        if (fd < 0) continue;
        fs::remove_all(folder, error);
        ::close(fd);
    }
}
