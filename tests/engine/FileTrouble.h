#pragma once
// Trouble for the tests of the code that reads and writes outside files: a scratch folder of
// this process alone, things at a path that are not regular files, a full disk, and a folder
// the writer may not write to (even when the tests run as root).
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace fileTrouble {
namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The shared ScratchFolder, made now and removed with its restored permissions at the end of
// the scope.
class OwnedScratchFolder {
public:
    explicit OwnedScratchFolder(const std::string& purpose) : path(ScratchFolder(purpose)) {
        fs::create_directories(path);
    }
    ~OwnedScratchFolder() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    OwnedScratchFolder(const OwnedScratchFolder&) = delete;
    OwnedScratchFolder& operator=(const OwnedScratchFolder&) = delete;

    const fs::path& Path() const { return path; }
    fs::path operator/(const std::string& name) const { return path / name; }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path;
};

// Something at a path that is not a regular file. Device nodes can only be made by root.
struct SpecialFile {
    const char* name;
    const char* kindInMessages;
    bool needsRoot;
    void (*make)(const fs::path& at);
};

inline void MakeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
}

inline const SpecialFile specialFiles[] = {
    {"folder", "a folder", false, [](const fs::path& at) { fs::create_directory(at); }},
    {"symbolic link to a file", "a symbolic link", false,
     [](const fs::path& at) {
         WriteBytes(at.string() + "-linked", "linked file");
         fs::create_symlink(at.filename().string() + "-linked", at);
     }},
    {"dangling symbolic link", "a symbolic link", false, [](const fs::path& at) { fs::create_symlink("nowhere", at); }},
    {"FIFO", "a FIFO", false, [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }},
    {"socket", "a socket", false, MakeSocket},
    // The null device's numbers: writing through it would lose the bytes, replacing it breaks it.
    {"character device", "a device", true,
     [](const fs::path& at) { ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)); }},
};

// Ends the test process with SIGALRM if the scope does not end within `seconds`: a read that
// waits on a FIFO fails the test instead of hanging the suite.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// The kind of what is at `path`, not following a link.
inline fs::file_type TypeAt(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type();
}

// While alive, writing a regular file past `bytes` fails with "File too large", as a full disk
// fails a write part of the way through. Pipes (the test's output) are not affected.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        savedAction = ::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a killed process
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, savedAction);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*savedAction)(int) = SIG_DFL;
};

// Runs `write` in a child process that is killed in the middle of writing a file past 4 KiB,
// as a crash or a power cut would end it (the file size limit's signal ends it inside write()).
// True when it was killed so.
inline bool KilledMidWrite(const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// Runs `action` in a child process without root's power over file permissions (as root it
// becomes the user "nobody"), and returns the text the action returned. The action must not
// use the test framework's assertions: check what it returns.
inline std::string RunUnprivileged(const std::function<std::string()>& action) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const gid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(1);
        const std::string result = action();
        const bool sent = ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the unprivileged child failed";
    return result;
}
}  // namespace fileTrouble
