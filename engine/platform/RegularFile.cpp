#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
std::string LimitText(std::uintmax_t limit) {
    if (limit % (1024u * 1024u) == 0) return std::to_string(limit / (1024u * 1024u)) + " MiB";
    return std::to_string(limit) + " bytes";
}

// A link's target, so "a link to /dev/zero" says which device was meant.
std::string LinkNote(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return "";
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return error ? "" : ", through a link to " + target.string();
}

// Closes the descriptor on every path out of Read.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};
}  // namespace

std::string RegularFile::KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "neither a file nor a folder";
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, std::string& problem,
                                             std::uintmax_t limit) {
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        problem = "is a folder";
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = "is not a regular file but " + KindOf(status.st_mode) + LinkNote(path);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        problem = "is larger than " + LimitText(limit);
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    // The size was read before the bytes: a file that grows meanwhile is read up to the limit only.
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > limit) break;
            bytes.resize(std::min<std::uintmax_t>(limit + 1, bytes.size() + 64 * 1024));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    if (done > limit) {
        problem = "is larger than " + LimitText(limit);
        return std::nullopt;
    }
    bytes.resize(done);
    return bytes;
}
