#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// How much more a read past a file's stated size asks for at a time.
constexpr std::uintmax_t kGrowth = 64 * 1024;

// Whole multiples of a mebibyte print as MiB, the rest as bytes: 16777216 gives "16 MiB", 1000
// gives "1000 bytes".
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

// Closes the descriptor on every path out of a read.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }
    int Release() {
        const int kept = fd;
        fd = -1;
        return kept;
    }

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

namespace {
// The file opened for reading, or -1 with `problem` set when it is not a regular file.
int OpenRegular(const std::filesystem::path& path, std::string& problem, struct stat& status) {
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return -1;
    }
    FileDescriptor file(fd);
    if (::fstat(fd, &status) != 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return -1;
    }
    if (S_ISDIR(status.st_mode)) {
        problem = "is a folder";
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = "is not a regular file but " + RegularFile::KindOf(status.st_mode) + LinkNote(path);
        return -1;
    }
    return file.Release();
}

// Up to `bytes.size()` bytes from the start, or nothing with `problem` set.
std::optional<size_t> ReadInto(int fd, std::string& bytes, size_t from, std::string& problem) {
    size_t done = from;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}
}  // namespace

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, std::string& problem,
                                             std::uintmax_t limit) {
    struct stat status {};
    FileDescriptor file(OpenRegular(path, problem, status));
    if (file.get() < 0) return std::nullopt;
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        problem = "is larger than " + LimitText(limit);
        return std::nullopt;
    }
    // The size was read before the bytes: a file that grows meanwhile is read up to the limit only.
    std::string bytes;
    // Room for the read that finds the end, so a file of the size it said is never copied.
    bytes.reserve(static_cast<size_t>(std::min<std::uintmax_t>(limit + 1, status.st_size + kGrowth)));
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    for (;;) {
        const std::optional<size_t> got = ReadInto(file.get(), bytes, done, problem);
        if (!got) return std::nullopt;
        const bool full = *got == bytes.size();
        done = *got;
        if (!full || bytes.size() > limit) break;
        bytes.resize(std::min<std::uintmax_t>(limit + 1, bytes.size() + kGrowth));
    }
    if (done > limit) {
        problem = "is larger than " + LimitText(limit);
        return std::nullopt;
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> RegularFile::ReadStart(const std::filesystem::path& path, size_t count,
                                                  std::string& problem) {
    struct stat status {};
    FileDescriptor file(OpenRegular(path, problem, status));
    if (file.get() < 0) return std::nullopt;
    std::string bytes(count, '\0');
    const std::optional<size_t> got = ReadInto(file.get(), bytes, 0, problem);
    if (!got) return std::nullopt;
    bytes.resize(*got);
    return bytes;
}
