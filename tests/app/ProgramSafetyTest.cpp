// The program's doors that need a run going on: the signals that end it, a second instance on
// its data folder (or on a file linked from it), a lock or preference file that is no regular
// file, and who may read what the run keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "tests/app/ProgramProcess.h"
#include "tests/engine/FileTrouble.h"

namespace {
using namespace fileTrouble;
using namespace std::chrono_literals;

// A run started in the background, killed if the test leaves before it ended.
class BackgroundRun {
public:
    BackgroundRun(const ProgramProcess& process, const std::vector<std::string>& arguments)
        : program(process), pid(process.Start(arguments)) {}
    ~BackgroundRun() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        program.Finish(pid);
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    pid_t Pid() const { return pid; }
    ProgramProcess::Result Finish() {
        ProgramProcess::Result result = program.Finish(pid);
        pid = -1;
        return result;
    }

private:
    const ProgramProcess& program;
    pid_t pid;
};

class ProgramSafetyTest : public ::testing::Test {
protected:
    OwnedScratchFolder scratch{"app-safety"};
    const fs::path data = scratch / "data";
    const ProgramProcess program{scratch / "first"};
    const ProgramProcess other{scratch / "second"};
};

// The run holds its data folder (its stop handlers are in place), has won coins and saved them
// once, so more progress follows that only a final save keeps. False when that never came.
bool HasStartedPlaying(const fs::path& data, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    for (; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
        if (ReadBytes(data / "instance.lock") != std::to_string(pid) + "\n") continue;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(data / "prefs.json"), nullptr, false);
        if (saved.is_object() && saved.contains("knife_COINS")) return true;
    }
    return false;
}

long long SummaryValue(const std::string& out, const std::string& key) {
    std::smatch found;
    if (!std::regex_search(out, found, std::regex("(^| )" + key + "=([0-9]+)"))) return -1;
    return std::stoll(found[2]);
}

TEST_F(ProgramSafetyTest, EverySignalThatEndsARunSavesItsProgressAndPrintsTheSummary) {
    const std::pair<int, const char*> signals[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
    for (const auto& [number, name] : signals) {
        SCOPED_TRACE(name);
        fs::remove_all(data);
        BackgroundRun run(program, {"--headless", "--autoplay", "--data-dir", data.string()});
        ASSERT_TRUE(HasStartedPlaying(data, run.Pid()));
        ::kill(run.Pid(), number);
        const ProgramProcess::Result result = run.Finish();
        EXPECT_EQ(result.status, 0) << result.err;
        ASSERT_GE(SummaryValue(result.out, "stages"), 0) << "no summary: " << result.out;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(data / "prefs.json"));
        EXPECT_EQ(saved.value("knife_COINS", -1), SummaryValue(result.out, "coins")) << "coins won were not saved";
    }
}

// Progress the last save could not keep is lost work: the status says so, not only the warning.
TEST_F(ProgramSafetyTest, ARunWhoseLastSaveFailedExitsWithOne) {
    BackgroundRun run(program, {"--headless", "--autoplay", "--data-dir", data.string()});
    ASSERT_TRUE(HasStartedPlaying(data, run.Pid()));
    // The run saves on its own meanwhile: retry until the folder, not a fresh save, took the place.
    std::error_code error;
    do {
        fs::remove(data / "prefs.json", error);
    } while (!fs::create_directory(data / "prefs.json", error));  // nothing can replace it
    std::this_thread::sleep_for(1s);                              // stages go on, and their progress is not saved
    ::kill(run.Pid(), SIGTERM);
    const ProgramProcess::Result result = run.Finish();
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("this run's progress could not be saved"), std::string::npos) << result.err;
    EXPECT_GE(SummaryValue(result.out, "stages"), 0) << "no summary: " << result.out;
}

TEST_F(ProgramSafetyTest, ASecondInstanceOnTheSameDataFolderIsRefusedUntilTheFirstIsGone) {
    BackgroundRun first(program, {"--headless", "--autoplay", "--data-dir", data.string()});
    ASSERT_TRUE(HasStartedPlaying(data, first.Pid()));

    const ProgramProcess::Result second = other.Run({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("knifegame: another instance (process " + std::to_string(first.Pid()) +
                              ") is already using the folder " + data.string()),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "") << "the refused run played";

    ::kill(first.Pid(), SIGKILL);  // a killed run leaves no lock behind
    first.Finish();
    const ProgramProcess::Result third = other.Run({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(third.status, 0) << third.err;
}

TEST_F(ProgramSafetyTest, APreferenceFileThatIsAFifoOrALinkToADeviceIsSetAsideWithoutWaiting) {
    const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
        {"FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(data);
        fs::create_directories(data);
        make(data / "prefs.json");
        const ProgramProcess::Result result = program.Run({"--headless", "--frames", "5", "--data-dir", data.string()});
        EXPECT_EQ(result.status, 0) << result.err;  // a run stuck on the file is ended by the runner's alarm
        EXPECT_NE(result.err.find((data / "prefs.json").string() + " is damaged (it is not a regular file but"),
                  std::string::npos)
            << result.err;
        bool setAside = false;
        for (const auto& entry : fs::directory_iterator(data))
            setAside = setAside || entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
        EXPECT_TRUE(setAside) << "not set aside";
    }
}
// A lock file that names something else is refused before the run touches it: the process id
// the lock holds would otherwise be written wherever the link points.
TEST_F(ProgramSafetyTest, ALockFileThatIsALinkOrAFifoEndsTheRunWithOneAndTouchesNothing) {
    const fs::path victim = scratch / "victim.txt";
    const fs::path nowhere = scratch / "made-through-the-link";
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"a symbolic link", [&](const fs::path& lock) { fs::create_symlink(victim, lock); }},
        {"a symbolic link", [&](const fs::path& lock) { fs::create_symlink(nowhere, lock); }},
        {"a FIFO", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0600); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteBytes(victim, "the player's notes\n");
        make(data / "instance.lock");
        const ProgramProcess::Result result = program.Run({"--headless", "--frames", "2", "--data-dir", data.string()});
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("knifegame: the lock file " + (data / "instance.lock").string() + " is " + kind),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "") << "the refused run played";
        EXPECT_EQ(ReadBytes(victim), "the player's notes\n");
        EXPECT_EQ(TypeAt(nowhere), fs::file_type::not_found);
        EXPECT_EQ(TypeAt(data / "prefs.json"), fs::file_type::not_found);
    }
}

// Two data folders whose prefs.json is one file: the second run is refused while the first plays,
// as on one folder, instead of both writing the file in turn.
TEST_F(ProgramSafetyTest, ASecondRunOnAPreferenceFileLinkedFromAnotherDataFolderIsRefused) {
    const fs::path linking = scratch / "linking";
    fs::create_directories(data);
    fs::create_directories(linking);
    WriteBytes(data / "prefs.json", "{\"knife_COINS\": 1000}\n");
    fs::create_symlink(data / "prefs.json", linking / "prefs.json");
    BackgroundRun first(program, {"--headless", "--autoplay", "--data-dir", data.string()});
    ASSERT_TRUE(HasStartedPlaying(data, first.Pid()));

    const ProgramProcess::Result second = other.Run({"--headless", "--autoplay", "--data-dir", linking.string()});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("knifegame: " + (linking / "prefs.json").string() + " links to " +
                              (fs::canonical(data) / "prefs.json").string() + ": another instance (process " +
                              std::to_string(first.Pid()) + ") is already using the folder"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "") << "the refused run played";
}

fs::perms PermissionsOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// What a run keeps is the player's alone: the folders it makes are 0700 (the parents of the XDG
// folder too) and its files 0600. A folder the user made keeps its permissions.
TEST_F(ProgramSafetyTest, TheDataARunKeepsIsReadableByThePlayerAlone) {
    const fs::perms ownerFile = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path made = scratch / "made" / "data";
    ProgramProcess::Result result = program.Run({"--headless", "--frames", "5", "--data-dir", made.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(PermissionsOf(scratch / "made"), fs::perms::owner_all);
    EXPECT_EQ(PermissionsOf(made), fs::perms::owner_all);
    for (const char* file : {"prefs.json", "instance.lock"}) EXPECT_EQ(PermissionsOf(made / file), ownerFile) << file;

    const fs::path home = scratch / "first" / "home";  // the runner's $HOME, without XDG folders
    fs::remove_all(home / ".local");
    result = program.Run({"--headless", "--frames", "5"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const fs::path& folder : {home / ".local", home / ".local" / "share", home / ".local" / "share" / "knifegame"})
        EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all) << folder;
    EXPECT_EQ(PermissionsOf(home / ".local" / "share" / "knifegame" / "prefs.json"), ownerFile);

    const fs::path usersOwn = scratch / "users-own";
    fs::create_directories(usersOwn);
    fs::permissions(usersOwn, fs::perms(0755));
    WriteBytes(usersOwn / "prefs.json", "{\"knife_COINS\": 3}\n");
    fs::permissions(usersOwn / "prefs.json", fs::perms(0644));
    result = program.Run({"--headless", "--frames", "5", "--data-dir", usersOwn.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(PermissionsOf(usersOwn), fs::perms(0755)) << "the user's folder was changed";
    EXPECT_EQ(PermissionsOf(usersOwn / "prefs.json"), ownerFile) << "the saved file is readable by others";
}
}  // namespace
