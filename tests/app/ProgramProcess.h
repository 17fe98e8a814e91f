#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Runs the built knifegame as a child process in a scratch folder of its own (its working
// folder and $HOME), so a run never touches the player's real data folder, and collects what
// it printed and its exit status.
class ProgramProcess {
public:
    struct Result {
        int status = -1;  // the exit status; 128 + N when signal N ended it
        std::string out;
        std::string err;
    };
    // Environment variables to set (a value) or remove (nullopt) for the child.
    using Environment = std::map<std::string, std::optional<std::string>>;

    explicit ProgramProcess(std::filesystem::path scratch) : folder(std::move(scratch)) {
        std::filesystem::create_directories(folder / "home");
    }

    Result Run(const std::vector<std::string>& arguments, const Environment& extra = {}) const {
        return Finish(Start(arguments, extra));
    }

    // A run that goes on while the test acts on it (signals, a second instance); its process id.
    // Only one run at a time: each writes the same output files.
    pid_t Start(const std::vector<std::string>& arguments, const Environment& extra = {}) const {
        pid_t child = fork();
        if (child == 0) RunChild(arguments, extra, OutFile(), ErrFile());
        return child;
    }

    // Waits for a run that Start began.
    Result Finish(pid_t child) const {
        int wait = 0;
        waitpid(child, &wait, 0);
        Result result;
        result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
        result.out = Read(OutFile());
        result.err = Read(ErrFile());
        return result;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path OutFile() const { return folder / "stdout.txt"; }
    std::filesystem::path ErrFile() const { return folder / "stderr.txt"; }

    // A run that hangs is ended by the alarm rather than stalling the suite.
    static constexpr unsigned kSecondsAllowed = 120;

    [[noreturn]] void RunChild(const std::vector<std::string>& arguments, const Environment& extra,
                               const std::filesystem::path& outFile, const std::filesystem::path& errFile) const {
        Redirect(outFile, STDOUT_FILENO);
        Redirect(errFile, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("HOME", (folder / "home").c_str(), 1);
        // No display and no sound card unless a test asks for one.
        for (const char* variable :
             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            unsetenv(variable);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : extra) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::vector<char*> argv{const_cast<char*>(KNIFE_PROGRAM)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(kSecondsAllowed);
        execv(KNIFE_PROGRAM, argv.data());
        _exit(127);
    }

    static void Redirect(const std::filesystem::path& file, int to) {
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, to) < 0) _exit(126);
        close(fd);
    }

    std::filesystem::path folder;
};
