#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "tests/app/ProgramProcess.h"

namespace fs = std::filesystem;

namespace {
// --record FILE and replaying what it wrote with --input FILE.
class ProgramRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("rec");
        fs::create_directories(folder / "tmp");
        std::ofstream(folder / "taps.txt") << "60 tap 0.5 0.3\n90 key space\n2.5s tap 0.5 0.3\n";
        std::ofstream(folder / "far.txt") << "end 99999999999999\n";
        program.emplace(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read(const std::string& name) const { return ProgramProcess::Read(folder / name); }

    // A child's temporary folder is ours, so what a replay leaves there can be seen.
    ProgramProcess::Result Run(const std::vector<std::string>& arguments,
                               ProgramProcess::Environment environment = {}) const {
        environment["TMPDIR"] = (folder / "tmp").string();
        return program->Run(arguments, environment);
    }

    // Records with `arguments`, replays headless, and records the replay too: the same summary,
    // and a recording of the replay that is the recording itself.
    void ExpectReplaysExactly(const std::vector<std::string>& arguments,
                              const ProgramProcess::Environment& environment = {}) {
        std::vector<std::string> recording = arguments;
        recording.insert(recording.end(), {"--record", "run.txt"});
        auto played = Run(recording, environment);
        ASSERT_EQ(played.status, 0) << played.err;
        auto replayed = Run({"--headless", "--input", "run.txt", "--record", "again.txt"});
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out);
        EXPECT_EQ(Read("again.txt"), Read("run.txt"));
        EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "a replay removes its scratch preferences";
    }

    static std::set<std::string> FrameSteps(const std::string& recording) {
        std::set<std::string> steps;
        std::istringstream lines(recording);
        for (std::string line; std::getline(lines, line);)
            if (size_t at = line.find(" dt "); at != std::string::npos) steps.insert(line.substr(at + 4));
        return steps;
    }

    fs::path folder;
    std::optional<ProgramProcess> program;
};

TEST_F(ProgramRecordTest, AHeadlessRunReplaysExactly) {
    const std::vector<std::vector<std::string>> runs{
        {"--headless", "--frames", "400", "--input", "taps.txt", "--data-dir", "scripted"},
        {"--headless", "--autoplay", "--stages", "3", "--seed", "7", "--data-dir", "autoplayed"},
    };
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments[3]);
        ExpectReplaysExactly(arguments);
    }
}

// The window's frames take the real, varying time of SDL's dummy driver and the pacing; the
// replay runs headless and in a window. (Under the leak checker fontconfig leaks when $HOME is
// a path of more than about 75 characters, and the scratch folder holds the test's name.)
TEST_F(ProgramRecordTest, WindowRunReplays) {
    const ProgramProcess::Environment dummyWindow{{"SDL_VIDEODRIVER", "dummy"}};
    ExpectReplaysExactly({"--autoplay", "--frames", "150", "--mute", "--data-dir", "window"}, dummyWindow);
    const std::string recording = Read("run.txt");
    EXPECT_NE(recording.find("\nclock recorded\n"), std::string::npos) << recording;
    EXPECT_GT(FrameSteps(recording).size(), 1u) << "frame times vary in a window";

    auto inWindow = Run({"--input", "run.txt", "--mute", "--record", "window-again.txt"}, dummyWindow);
    ASSERT_EQ(inWindow.status, 0) << inWindow.err;
    EXPECT_EQ(Read("window-again.txt"), recording);
}

// What the first run saved changes the second; its replay starts from those saved values
// without the folder they were in.
TEST_F(ProgramRecordTest, AReplayStartsFromThePreferencesTheRunStartedFrom) {
    const std::vector<std::string> run{"--headless", "--autoplay", "--stages", "6", "--seed", "7", "--data-dir", "d"};
    auto fresh = Run(run);
    std::vector<std::string> second = run;
    second.insert(second.end(), {"--record", "second.txt"});
    auto recorded = Run(second);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_NE(recorded.out, fresh.out);

    auto replayed = Run({"--headless", "--input", "second.txt", "--data-dir", "empty"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string stderrMentions;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

// Each after "run.txt" was recorded on the data folder "saved".
const Refusal refusals[] = {
    {"RecordInAMissingFolder", {"--headless", "--record", "missing/run.txt"}, "missing/run.txt cannot be written"},
    {"RecordOverAFolder", {"--headless", "--record", "saved"}, "--record saved is a folder"},
    {"RecordOverAFifo", {"--headless", "--record", "pipe"}, "--record pipe is a FIFO, and only a regular file"},
    {"RecordOverALink", {"--headless", "--record", "link"}, "--record link is a symbolic link, and only"},
    {"RecordOverADevice",
     {"--headless", "--record", "/dev/null", "--data-dir", "fresh"},
     "--record /dev/null is a character device"},
    {"RecordWithoutAPath", {"--headless", "--record="}, "--record needs a value"},
    {"ASeedOtherThanTheRecordedOne",
     {"--headless", "--input", "run.txt", "--seed", "8"},
     "--seed 8 differs from the seed 7"},
    {"TheBuiltInPlayerOverARecording",
     {"--headless", "--input", "run.txt", "--autoplay"},
     "--autoplay would add its taps"},
    {"ARecordingThatEndsPastTheLastFrame",
     {"--headless", "--input", "far.txt"},
     "far.txt:1: end must be a whole number from 1 to 4294967295, got '99999999999999'"},
    {"ReplayOverSavedPreferences",
     {"--headless", "--input", "run.txt", "--data-dir", "saved"},
     "--data-dir saved already holds saved preferences"},
};

class ProgramRecordRefusal : public ProgramRecordTest, public ::testing::WithParamInterface<Refusal> {};
}  // namespace

TEST_P(ProgramRecordRefusal, StopsBeforeTheRunAndSaysWhy) {
    ASSERT_EQ(Run({"--headless", "--frames", "30", "--seed", "7", "--data-dir", "saved", "--record", "run.txt"}).status,
              0);
    const std::string savedBefore = Read("saved/prefs.json");
    ::mkfifo((folder / "pipe").c_str(), 0644);  // opened for writing, it would wait for a reader
    fs::create_symlink("run.txt", folder / "link");
    const std::string recorded = Read("run.txt");
    auto result = Run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().stderrMentions), std::string::npos) << result.err;
    EXPECT_EQ(Read("saved/prefs.json"), savedBefore);
    EXPECT_EQ(Read("run.txt"), recorded) << "nothing is written through the link";
    EXPECT_FALSE(fs::exists(folder / "fresh")) << "a refused run made its data folder";
}

// A recording tampered up to every limit its reader takes still replays to its end: the clocks
// it drives (the frame clock, UTC 50 years after a start in 2200) stay inside their ranges (the
// sanitizer build checks every step of it).
TEST_F(ProgramRecordTest, ARecordingAtTheEdgesOfItsLimitsReplaysToItsEnd) {
    std::ofstream(folder / "edges.txt") << "seed 7\nclock recorded\nutc 7258118400000000000\nutc-offset 86400\n"
                                           "1 pause 999999999.999999999\n2 dt 578000000\n3 down 10000 -10000\n"
                                           "4 up -10000 10000\n5 wheel -10000\nend 10\n";
    auto result = Run({"--headless", "--input", "edges.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("frames=10 "), std::string::npos) << result.out;
}

// The recording ends with the summary it printed. A replay that no longer ends with it (here
// the first throw's release is gone) says so and exits 3; one cut short ends elsewhere anyway.
TEST_F(ProgramRecordTest, AReplayThatEndsOtherwiseSaysSo) {
    auto played = Run({"--headless", "--autoplay", "--stages", "2", "--seed", "7", "--record", "run.txt"});
    ASSERT_EQ(played.status, 0) << played.err;
    std::istringstream lines(Read("run.txt"));
    std::string edited;
    bool removed = false;
    for (std::string line; std::getline(lines, line);) {
        if (!removed && line.find(" up ") != std::string::npos) removed = true;
        else edited += line + "\n";
    }
    ASSERT_TRUE(removed);
    ASSERT_NE(edited.find("\nsummary " + played.out), std::string::npos) << edited;
    std::ofstream(folder / "edited.txt") << edited;

    auto replayed = Run({"--headless", "--input", "edited.txt"});
    EXPECT_EQ(replayed.status, 3) << replayed.err;
    ASSERT_NE(replayed.out, played.out);
    EXPECT_NE(replayed.err.find("the replay does not end as the recording did: it was recorded ending with \"" +
                                played.out.substr(0, played.out.size() - 1) + "\" and now ends with \"" +
                                replayed.out.substr(0, replayed.out.size() - 1) + "\""),
              std::string::npos)
        << replayed.err;
    EXPECT_EQ(Run({"--headless", "--input", "edited.txt", "--frames", "100"}).status, 0);
}

// A replay killed before its end leaves its scratch preferences behind: the next replay removes
// them, and never those of a replay still running.
TEST_F(ProgramRecordTest, AKilledReplaysPreferencesGoWithTheNextReplay) {
    std::ofstream(folder / "long.txt") << "seed 7\nprefs {\"coins\":3}\nend 4294967295\n";
    std::ofstream(folder / "short.txt") << "seed 7\nprefs {}\nend 5\n";
    const ProgramProcess alongside(folder / "alongside");
    const auto replayFolders = [&] {
        std::set<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder / "tmp")) found.insert(entry.path());
        return found;
    };
    const auto startLongReplay = [&](const ProgramProcess& process) {
        const std::set<fs::path> before = replayFolders();
        const pid_t child =
            process.Start({"--headless", "--input", (folder / "long.txt").string()}, {{"TMPDIR", folder / "tmp"}});
        for (int tries = 0; tries < 1200; ++tries) {
            for (const fs::path& made : replayFolders())
                if (!before.count(made) && fs::exists(made / "prefs.json")) return std::make_pair(child, made);
            ::usleep(50'000);
        }
        ADD_FAILURE() << "no replay folder appeared";
        return std::make_pair(child, fs::path());
    };
    const auto [running, inUse] = startLongReplay(alongside);
    const auto [killed, abandoned] = startLongReplay(*program);
    ::kill(killed, SIGKILL);
    program->Finish(killed);
    ASSERT_TRUE(fs::exists(abandoned));

    auto next = Run({"--headless", "--input", "short.txt"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(inUse / "prefs.json")) << "a running replay's folder stays";
    ::kill(running, SIGTERM);
    EXPECT_EQ(alongside.Finish(running).status, 0);
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
}

// No probe file beside it: a file of the player's named FILE.tmp stays, and a link named so
// leads to a file that stays as it was.
TEST_F(ProgramRecordTest, TouchesOnlyItsOwnFile) {
    std::ofstream(folder / "notes.tmp") << "notes\n";
    std::ofstream(folder / "kept.txt") << "kept\n";
    fs::create_symlink("kept.txt", folder / "run.txt.tmp");
    auto result = Run({"--headless", "--frames", "30", "--record", "notes"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Read("notes.tmp"), "notes\n");
    ASSERT_EQ(Run({"--headless", "--frames", "30", "--record", "run.txt"}).status, 0);
    EXPECT_EQ(Read("kept.txt"), "kept\n");
    EXPECT_TRUE(fs::is_symlink(folder / "run.txt.tmp"));
    EXPECT_NE(Read("run.txt").find("\nend 30\n"), std::string::npos) << Read("run.txt");
}

INSTANTIATE_TEST_SUITE_P(Refusals, ProgramRecordRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& instance) { return std::string(instance.param.name); });

#include "app/RunRecording.h"
#include "tests/engine/FileTrouble.h"

namespace {
// The folder must take the new file: one that is missing or that the player may not write to
// is refused as well, before the run (the unprivileged check runs as "nobody" under root).
TEST(RecordPath, AFolderThatCannotTakeTheFileIsRefused) {
    fileTrouble::OwnedScratchFolder folder("record-path");
    fs::create_directories(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(folder.Path(), fs::perms::others_exec, fs::perm_options::add);
    const std::string locked = (folder / "locked" / "run.txt").string();
    EXPECT_EQ(fileTrouble::RunUnprivileged([&] { return RunRecording::RecordPathProblem(locked).value_or("none"); }),
              "--record " + locked + " cannot be written: its folder " + (folder / "locked").string() +
                  ": Permission denied");
    const std::string missing = (folder / "missing" / "run.txt").string();
    EXPECT_EQ(RunRecording::RecordPathProblem(missing).value_or("none"),
              "--record " + missing + " cannot be written: there is no folder " + (folder / "missing").string());
    EXPECT_EQ(RunRecording::RecordPathProblem(folder / "run.txt"), std::nullopt);
}
}  // namespace
