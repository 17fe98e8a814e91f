#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
const char* const tempMark = ".tmp";

// strerror's text, thread-safe: writes may run beside the main thread.
std::string ErrnoText() { return std::generic_category().message(errno); }

// Why the thing at `path` must not be replaced, or nothing when it is absent or a regular file.
std::optional<std::string> RefusalOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new file (or a missing folder, found when creating it)
        return "cannot look at it (" + ErrnoText() + ")";
    }
    const mode_t type = status.st_mode & S_IFMT;
    if (type == S_IFREG) return std::nullopt;
    const char* kind = type == S_IFDIR    ? "a folder"
                       : type == S_IFLNK  ? "a symbolic link"
                       : type == S_IFIFO  ? "a FIFO"
                       : type == S_IFSOCK ? "a socket"
                                          : "a device";
    return std::string("it is ") + kind + ", and only a regular file is replaced";
}

// The temporary files this process is writing now, by name (each name is this process's own):
// no leftovers, whichever thread looks at the folder meanwhile.
struct WritesInProgress {
    std::mutex mutex;
    std::set<std::string> names;
};

WritesInProgress& InProgress() {
    static WritesInProgress writes;
    return writes;
}

void EndWrite(const fs::path& temporary) {
    WritesInProgress& writes = InProgress();
    std::lock_guard<std::mutex> guard(writes.mutex);
    writes.names.erase(temporary.filename().string());
}

// A new, empty temporary file beside `path`, counted as in progress until EndWrite. A name
// already taken (a leftover of a killed process that had this one's id) is skipped, never reused.
int CreateTemporary(const fs::path& path, fs::path& temporary, mode_t mode) {
    static std::atomic<unsigned long long> calls{0};
    const std::string stem = path.string() + tempMark + "-" + std::to_string(::getpid()) + "-";
    for (;;) {
        temporary = stem + std::to_string(calls++);
        {
            WritesInProgress& writes = InProgress();
            std::lock_guard<std::mutex> guard(writes.mutex);
            writes.names.insert(temporary.filename().string());
        }
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return fd;
        const int error = errno;
        EndWrite(temporary);
        errno = error;
        if (error != EEXIST) return fd;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// The bytes on the disk in `temporary`, or the reason they are not. The fsync here and the
// folder's in SyncFolder are what make a save survive a power cut; no test can tell a synced
// file from one still in the page cache without cutting the power, so they are kept by review.
std::optional<std::string> FillTemporary(int fd, const fs::path& temporary, std::string_view bytes) {
    std::optional<std::string> problem;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        problem = "cannot write the temporary file " + temporary.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && !problem)
        problem = "cannot write the temporary file " + temporary.string() + ": " + ErrnoText();
    return problem;
}

// Makes the rename itself durable (untestable here, as the fsync in FillTemporary). Some file
// systems refuse to sync a folder; the new file is in place by then, so this stays best effort.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsLeftoverName(const std::string& name, const std::string& target) {
    const std::string mark = target + tempMark;
    // "<name>.tmp" alone is what versions before unique names left behind.
    return name == mark || name.rfind(mark + "-", 0) == 0;
}
}  // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view bytes, std::string& problem, Readers readers) {
    return Write(path, bytes, problem, std::function<void()>{}, readers);
}

bool AtomicFile::Write(const fs::path& path, std::string_view bytes, std::string& problem,
                       const std::function<void()>& beforeRename, Readers readers) {
    if (auto refusal = RefusalOf(path)) {
        problem = *refusal;
        return false;
    }
    fs::path temporary;
    const int fd = CreateTemporary(path, temporary, readers == Readers::OwnerOnly ? 0600 : 0666);
    if (fd < 0) {
        problem = "cannot create the temporary file " + temporary.string() + ": " + ErrnoText();
        return false;
    }
    std::optional<std::string> failure = FillTemporary(fd, temporary, bytes);
    if (beforeRename) beforeRename();
    // Checked again right before the rename: what appeared at the path meanwhile is not replaced.
    if (!failure) failure = RefusalOf(path);
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = "cannot rename the temporary file " + temporary.string() + " over it: " + ErrnoText();
    if (failure) ::unlink(temporary.c_str());
    EndWrite(temporary);
    if (failure) {
        problem = *failure;
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

void AtomicFile::RemoveLeftovers(const fs::path& path) {
    const std::string target = path.filename().string();
    std::error_code error;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    WritesInProgress& writes = InProgress();
    std::lock_guard<std::mutex> guard(writes.mutex);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!IsLeftoverName(name, target) || writes.names.count(name)) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored)) fs::remove(entry->path(), ignored);
    }
}
