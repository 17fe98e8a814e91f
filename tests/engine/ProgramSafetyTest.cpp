// The built program's doors: stop signals, a second instance, special files where the data
// folder, the picture paths and the input files should be, and a disk that is full at exit.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "FileTrouble.h"

namespace {
using namespace fileTrouble;
using namespace std::chrono_literals;

// Long enough for a sanitizer build on a loaded machine; only a hung program comes near it.
constexpr auto hungAfter = std::chrono::seconds(120);

// One run of the built program with its output captured through pipes (a full-disk run cannot
// write files, its output included).
class ProgramRun {
public:
    // `shellSetup`, when given, runs in /bin/sh before the program replaces it (ulimit, trap).
    explicit ProgramRun(const std::vector<std::string>& arguments, const std::string& shellSetup = "") {
        int outPipe[2], errPipe[2];
        if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
            std::vector<std::string> command = {KNIFE_PROGRAM};
            if (!shellSetup.empty()) command = {"/bin/sh", "-c", shellSetup + "; exec \"$0\" \"$@\"", KNIFE_PROGRAM};
            command.insert(command.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& word : command) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        outFd = outPipe[0];
        errFd = errPipe[0];
    }
    ~ProgramRun() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            Wait();
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t Pid() const { return pid; }

    // Reads the output until the program ends. False when it hung and had to be killed.
    bool Wait() {
        const auto deadline = std::chrono::steady_clock::now() + hungAfter;
        bool hung = false;
        while (outFd >= 0 || errFd >= 0) {
            if (std::chrono::steady_clock::now() > deadline && !hung) {
                hung = true;
                ::kill(pid, SIGKILL);
            }
            pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
            ::poll(fds, 2, 100);
            Drain(fds[0], outFd, out);
            Drain(fds[1], errFd, err);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended = true;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return !hung;
    }

    // Exit status, or minus the signal that ended it.
    int exitStatus = -1;
    std::string out;
    std::string err;

private:
    static void Drain(const pollfd& polled, int& fd, std::string& into) {
        if (fd < 0 || !(polled.revents & (POLLIN | POLLHUP | POLLERR))) return;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) into.append(buffer, static_cast<size_t>(got));
        else {
            ::close(fd);
            fd = -1;
        }
    }

    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    bool ended = false;
};

// Waits until `condition` holds; false when the program would have hung.
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + hungAfter;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The run holds its data folder (its stop handlers are in place), has won coins and saved
// them once, so more progress follows that only a final save keeps.
bool HasStartedPlaying(const ScratchFolder& data, pid_t pid) {
    return WaitFor([&] {
        if (ReadBytes(data / "instance.lock") != std::to_string(pid) + "\n") return false;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(data / "prefs.json"), nullptr, false);
        return saved.is_object() && saved.contains("knife_COINS");
    });
}

long long SummaryValue(const std::string& out, const std::string& key) {
    std::smatch found;
    if (!std::regex_search(out, found, std::regex("(^| )" + key + "=([0-9]+)"))) return -1;
    return std::stoll(found[2]);
}

TEST(ProgramSafetyTest, EverySignalThatEndsARunSavesItsProgressAndPrintsTheSummary) {
    const std::pair<int, const char*> signals[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
    for (const auto& [number, name] : signals) {
        SCOPED_TRACE(name);
        ScratchFolder data("program");
        ProgramRun run({"--headless", "--autoplay", "--data-dir", data.Path().string()});
        ASSERT_TRUE(HasStartedPlaying(data, run.Pid()));
        ::kill(run.Pid(), number);
        ASSERT_TRUE(run.Wait()) << "still running after " << name;
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_GE(SummaryValue(run.out, "stages"), 0) << "no summary: " << run.out;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(data / "prefs.json"));
        EXPECT_EQ(saved.value("knife_COINS", -1), SummaryValue(run.out, "coins")) << "coins won were not saved";
    }
}

TEST(ProgramSafetyTest, ASecondInstanceOnTheSameDataFolderIsRefusedUntilTheFirstIsGone) {
    ScratchFolder data("program");
    ProgramRun first({"--headless", "--autoplay", "--data-dir", data.Path().string()});
    ASSERT_TRUE(HasStartedPlaying(data, first.Pid()));

    ProgramRun second({"--headless", "--frames", "5", "--data-dir", data.Path().string()});
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_NE(second.err.find("knifegame: another instance (process " + std::to_string(first.Pid()) +
                              ") is already using the folder " + data.Path().string()),
              std::string::npos)
        << second.err;
    EXPECT_EQ(SummaryValue(second.out, "frames"), -1) << "the refused run played";

    ::kill(first.Pid(), SIGKILL);  // a killed run leaves no lock behind
    first.Wait();
    ProgramRun third({"--headless", "--frames", "5", "--data-dir", data.Path().string()});
    ASSERT_TRUE(third.Wait());
    EXPECT_EQ(third.exitStatus, 0) << third.err;
}

TEST(ProgramSafetyTest, APreferenceFileThatIsAFifoOrALinkToADeviceIsSetAsideWithoutWaiting) {
    const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
        {"FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder data("program");
        make(data / "prefs.json");
        ProgramRun run({"--headless", "--frames", "5", "--data-dir", data.Path().string()});
        ASSERT_TRUE(run.Wait()) << "start-up waited on the preference file";
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.err.find((data / "prefs.json").string() + " is damaged (it is not a regular file)"),
                  std::string::npos)
            << run.err;
        bool setAside = false;
        for (const std::string& entry : data.Names()) setAside = setAside || entry.rfind("prefs.json.damaged-", 0) == 0;
        EXPECT_TRUE(setAside) << "not set aside";
    }
}

TEST(ProgramSafetyTest, FoldersGivenAsInputFilesSayIsAFolder) {
    ScratchFolder data("program");
    const std::string folder = data.Path().string();
    ProgramRun sceneData({"--headless", "--frames", "1", "--data-dir", folder, "--scene-data", folder});
    ASSERT_TRUE(sceneData.Wait());
    EXPECT_EQ(sceneData.exitStatus, 2);
    EXPECT_NE(sceneData.err.find("knifegame: " + folder + ": is a folder"), std::string::npos) << sceneData.err;

    ProgramRun input({"--headless", "--frames", "1", "--data-dir", folder, "--input", folder});
    ASSERT_TRUE(input.Wait());
    EXPECT_NE(input.exitStatus, 0);
    EXPECT_NE(input.err.find("press script " + folder + " is a folder"), std::string::npos) << input.err;
}

TEST(ProgramSafetyTest, APictureIsNeverWrittenOverAFifo) {
    ScratchFolder data("program");
    const fs::path fifo = data / "capture.png";
    ::mkfifo(fifo.c_str(), 0644);
    ProgramRun run({"--headless", "--frames", "3", "--data-dir", data.Path().string(), "--capture",
                    "2=" + fifo.string(), "--screenshot", fifo.string()});
    ASSERT_TRUE(run.Wait());
    EXPECT_NE(run.err.find("cannot write " + fifo.string() + ": it is a FIFO"), std::string::npos) << run.err;
    EXPECT_EQ(TypeAt(fifo), fs::file_type::fifo);
}

TEST(ProgramSafetyTest, ADiskFullAtExitSaysThisRunsProgressCouldNotBeSavedAndKeepsTheOldFile) {
    ScratchFolder data("program");
    const std::string oldBytes = "{\"knife_COINS\": 412}\n";
    WriteBytes(data / "prefs.json", oldBytes);
    // No file may grow past 0 bytes: every save fails the way a full disk fails it.
    ProgramRun run({"--headless", "--autoplay", "--frames", "3000", "--data-dir", data.Path().string()},
                   "trap '' XFSZ; ulimit -f 0");
    ASSERT_TRUE(run.Wait());
    EXPECT_GE(SummaryValue(run.out, "frames"), 3000) << run.out << run.err;
    EXPECT_NE(run.err.find("this run's progress could not be saved"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(data / "prefs.json"), oldBytes);
}
}  // namespace
