#pragma once
#include <filesystem>
#include <memory>

// One running process per folder: an advisory lock (flock) on the file "instance.lock" in it,
// made 0600 and holding the holder's process id. The kernel drops the lock when the process
// ends, however it ends, so a killed run never blocks the next one. Every holder in one process
// shares the same lock, so a process may open the folder more than once; a forked child shares
// its parent's lock.
//
// Not thread-safe.
class FolderLock : public std::enable_shared_from_this<FolderLock> {
public:
    // The lock of `folder`, which must exist. Throws FolderInUseError when another process
    // holds it, and LockFileError when the lock file is anything but a regular file with one
    // name (a link, dangling or not, is never followed). Where no lock can be had at all (a
    // read-only folder without a lock file, a file system without locks) one warning says so and
    // the folder is used unlocked: nothing can be lost by two instances that cannot write there.
    static std::shared_ptr<FolderLock> Take(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when the folder is used unlocked.
    bool Held() const { return fd >= 0; }

    // Checked before each write into the folder: true when the lock file on disk is still the
    // one held. A lock removed with its folder (or alone) is made and taken again, only ever as
    // a new file (an exclusive create): a lock file standing there, even one that an instance
    // which has quit left behind, is never taken over. It means another instance has used the
    // folder since: then false, for good, after one warning (naming that instance when it still
    // runs), so nothing of it is overwritten. Always true for a folder used unlocked.
    bool Keep();

    static constexpr const char* fileName = "instance.lock";

private:
    FolderLock(std::filesystem::path lockedFolder, int lockedFd) : folder(std::move(lockedFolder)), fd(lockedFd) {}
    // Warns that `folder` is used without a lock, for the reason in `error` (an errno value).
    static std::shared_ptr<FolderLock> Unlocked(const std::filesystem::path& folder, int error);

    bool StillOnDisk() const;
    bool TakeAgain();
    // Says why nothing more is written into the folder (`error`: why no new lock was had).
    void WarnOfLostFolder(int error) const;

    std::filesystem::path folder;
    int fd;
    bool lost = false;
};
