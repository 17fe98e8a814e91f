#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/ApplicationFolders.h"
#include "engine/platform/FolderInUseError.h"
#include "engine/platform/LockFileError.h"
#include "engine/platform/RegularFile.h"

namespace fs = std::filesystem;

namespace {
using FileId = std::pair<dev_t, ino_t>;

// The locks this process holds, by lock file: a flock taken twice by one process through
// two descriptors would refuse the second.
std::map<FileId, std::weak_ptr<FolderLock>>& HeldLocks() {
    static std::map<FileId, std::weak_ptr<FolderLock>> held;
    return held;
}

// Read-only when the folder is: a lock file that already exists can still be locked. A link is
// never followed (it would lock and write whatever it names), nor a FIFO waited on.
int OpenLockFile(const fs::path& file, bool& writable) {
    constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0600);
    writable = fd >= 0;
    if (writable) return fd;
    const int createError = errno;
    fd = ::open(file.c_str(), O_RDONLY | flags);
    // No lock file to fall back on: why none could be made says more than that none is there.
    if (fd < 0 && errno == ENOENT) errno = createError;
    return fd;
}

[[noreturn]] void RefuseLockFile(const fs::path& file, const std::string& what) {
    throw LockFileError("the lock file " + file.string() + " is " + what +
                        "; only a regular file of the folder's own is used as a lock: remove it and start again");
}

// A lock file must be a regular file with no other name: the holder writes its process id into it.
void RefuseUnlessOwnFile(const fs::path& file, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) RefuseLockFile(file, RegularFile::KindOf(status.st_mode));
    if (status.st_nlink > 1) RefuseLockFile(file, "a hard link, a second name of another file");
}

// What stands at `file` when it could not be opened: a link (refused, not followed) or another
// kind of thing that is not a file, such as a socket. Nothing there, or a regular file the
// process may not open, is no refusal.
void RefuseWhatCannotBeOpened(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) RefuseUnlessOwnFile(file, status);
}

// The holder writes its process id into the file, so the one refused can name it. Best effort:
// the lock holds without it.
void RecordHolder(int fd) {
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, id.data(), id.size(), 0);
}

FileId IdOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

std::string HolderOf(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return "";
    const std::string digits(text, std::strspn(text, "0123456789"));
    return digits.empty() ? "" : " (process " + digits + ")";
}

}  // namespace

std::shared_ptr<FolderLock> FolderLock::Unlocked(const fs::path& folder, int error) {
    Log::Warning("cannot lock the folder " + folder.string() + " (" + std::strerror(error) +
                 "); another instance could use it at the same time");
    return std::shared_ptr<FolderLock>(new FolderLock(folder, -1));
}

std::shared_ptr<FolderLock> FolderLock::Take(const fs::path& folder) {
    const fs::path file = folder / fileName;
    bool writable = false;
    const int fd = OpenLockFile(file, writable);
    if (fd < 0) {
        const int error = errno;
        RefuseWhatCannotBeOpened(file);
        return Unlocked(folder, error);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Unlocked(folder, error);
    }
    try {
        RefuseUnlessOwnFile(file, status);
    } catch (const LockFileError&) {
        ::close(fd);
        throw;
    }
    auto& held = HeldLocks();
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    const FileId id = IdOf(status);
    if (auto shared = held[id].lock()) {
        ::close(fd);
        return shared;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw FolderInUseError("another instance" + holder + " is already using the folder " + folder.string() +
                                   "; only one instance at a time may use it");
        return Unlocked(folder, error);
    }
    if (writable) RecordHolder(fd);
    std::shared_ptr<FolderLock> lock(new FolderLock(folder, fd));
    held[id] = lock;
    return lock;
}

bool FolderLock::Keep() {
    if (fd < 0) return true;
    if (lost) return false;
    if (StillOnDisk() || TakeAgain()) return true;
    lost = true;
    return false;
}

bool FolderLock::StillOnDisk() const {
    struct stat onDisk {};
    struct stat held {};
    return ::lstat((folder / fileName).c_str(), &onDisk) == 0 && ::fstat(fd, &held) == 0 && IdOf(onDisk) == IdOf(held);
}

// Only a lock file made anew here is taken: one already standing was made by another instance
// after ours went, and whatever it wrote since is its own.
bool FolderLock::TakeAgain() {
    const fs::path file = folder / fileName;
    (void)ApplicationFolders::MakeFolder(folder);  // when it fails, so does the create, which says why
    const int fresh =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0600);
    struct stat status {};
    if (fresh >= 0 && ::flock(fresh, LOCK_EX | LOCK_NB) == 0 && ::fstat(fresh, &status) == 0) {
        RecordHolder(fresh);
        auto& held = HeldLocks();
        std::erase_if(held, [this](const auto& entry) { return entry.second.lock().get() == this; });
        held[IdOf(status)] = weak_from_this();
        ::close(fd);
        fd = fresh;
        Log::Warning("the lock file " + file.string() + " was removed while the game ran; it is made and taken again");
        return true;
    }
    const int error = errno;
    if (fresh >= 0) ::close(fresh);
    WarnOfLostFolder(error);
    return false;
}

void FolderLock::WarnOfLostFolder(int error) const {
    const fs::path file = folder / fileName;
    std::string why;
    if (error == EEXIST || error == EWOULDBLOCK) {
        const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        const bool running = other >= 0 && ::flock(other, LOCK_SH | LOCK_NB) != 0;
        const std::string holder = other >= 0 ? HolderOf(other) : "";
        if (other >= 0) ::close(other);
        why = running ? "another instance" + holder + " is using the folder now"
                      : "another instance" + holder + " has used the folder since its lock was removed";
    } else {
        why = "its lock file, removed while the game ran, cannot be made again (" + std::string(std::strerror(error)) +
              ")";
    }
    Log::Warning("preferences are no longer saved to " + folder.string() + ": " + why +
                 "; nothing of it is overwritten, and this run's later progress is not kept");
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);  // closing the last descriptor drops the flock
}
