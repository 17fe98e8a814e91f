/*
 * Runs the built game as a child process, once or several times per test, and judges it from
 * outside: by its exit status, its two output streams and the files it leaves. The fixture lays
 * out a scratch folder with good and broken input files, and since that folder is also the child's
 * working folder, tests pass plain relative names. A table of command lines goes through one
 * parameterized test that checks status and messages. The tests after it cover what one table row
 * can't express: comparing two runs, passing environment variables or reading the files a run
 * wrote.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "tests/app/ProgramProcess.h"

namespace fs = std::filesystem;

namespace {
// The README's example: a change to the program's wiring (the order of its modules among
// others) changes this line.
const char* const kReadmeSummary = "stages=12 bosses=2 throws=73 fails=0 coins=2 frames=3272 seconds=54.53\n";

// SetUp and TearDown surround each test and each row of the case table, so a data folder such as
// "data" doesn't exist when a test begins, and whatever a run saves there is gone before the next
// test.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("app");
        fs::create_directories(folder);
        Write("taps.txt", "60 tap 0.5 0.3\n90 tap 0.5 0.3\n120 tap 0.5 0.3\n");
        // The fault sits on the second line on purpose: the cases expect the message to name
        // "bad.txt:2", which shows that lines are counted from 1.
        Write("bad.txt", "60 tap 0.5 0.3\n61 wiggle\n");
        Write("bad.json", "{\n");
        // An empty regular file, used where a data folder is expected, both as the folder itself
        // and as the parent of one.
        Write("a_file", "");
        WriteRealSceneDataWith("missing_art.json", "/normalStates/0/NormalSprite"_json_pointer, "nonexistent");
        WriteRealSceneDataWith("missing_clip.json", "/sounds/tick"_json_pointer, "no_such_tick");
        ::mkfifo((folder / "fifo.png").c_str(), 0644);
        // Built here rather than as a plain member because it needs the folder's path; its
        // constructor also makes the "home" folder that becomes the child's $HOME.
        program.emplace(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a child can read it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    // The game's own scene data with one name changed.
    void WriteRealSceneDataWith(const std::string& name, const nlohmann::json::json_pointer& field,
                                const std::string& value) {
        auto data =
            nlohmann::json::parse(ProgramProcess::Read(fs::path(KNIFE_TEST_DIR) / ".." / "data" / "scene.json"));
        // Assigning through a JSON pointer would create a missing key, and the broken name would
        // then land in a field nobody reads. The assertion stops that when the scene data is
        // rearranged. It returns from this helper only, so SetUp carries on, but googletest skips
        // the test body after a fatal failure in SetUp.
        ASSERT_TRUE(data.contains(field)) << field.to_string();
        data[field] = value;
        Write(name, data.dump());
    }

    // Compares the eight signature bytes only, so a truncated picture would pass as well.
    // Searching backwards from position 0 can match nowhere but at the start.
    static bool IsPng(const fs::path& file) { return ProgramProcess::Read(file).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

    // The value of `key` in a summary line, or -1.
    static long long SummaryValue(const std::string& line, const std::string& key) {
        // The key must stand at the start or after a space, so the tail of a longer key doesn't
        // match. Only whole digits are taken: from kReadmeSummary, "throws" gives 73 and "seconds"
        // gives 54, not 54.53.
        std::smatch found;
        if (!std::regex_search(line, found, std::regex("(^| )" + key + "=([0-9]+)"))) return -1;
        return std::stoll(found[2]);
    }

    fs::path folder;
    std::optional<ProgramProcess> program;
};

// One command line and what it must lead to. The arguments leave out the program's name, which
// ProgramProcess puts in front.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string stdoutStartsWith;  // "" for a run that must print nothing on stdout
    // An empty string is found in any text, so it demands nothing by itself; for status 0 the test
    // separately requires an empty stderr.
    std::string stderrMentions;
};

// Lets googletest print a failing case by its name instead of dumping its bytes. It must stay in
// Case's namespace to be found.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Paths are relative to the run's own scratch folder, its working folder.
const Case cases[] = {
    {"ReadmeExample",
     {"--headless", "--autoplay", "--stages", "12", "--seed", "7", "--data-dir", "data"},
     0,
     kReadmeSummary,
     ""},
    // Play does not depend on the screen's shape: the same seed, the same run.
    {"ReadmeExampleOnATallPhone",
     {"--headless", "--autoplay", "--stages", "12", "--seed", "7", "--data-dir", "data", "--size", "1080x2400"},
     0,
     kReadmeSummary,
     ""},
    {"ReadmeExampleOnATablet",
     {"--headless", "--autoplay", "--stages", "12", "--seed", "7", "--data-dir", "data", "--size", "1200x1600"},
     0,
     kReadmeSummary,
     ""},
    {"ReadmeExampleOnALandscapeDesktop",
     {"--headless", "--autoplay", "--stages", "12", "--seed", "7", "--data-dir", "data", "--size", "1920x1080"},
     0,
     kReadmeSummary,
     ""},
    {"FramesBoundTheRun",
     {"--headless", "--frames", "5", "--data-dir", "data"},
     0,
     "stages=0 bosses=0 throws=0 fails=0 coins=0 frames=5 seconds=0.08\n",
     ""},
    {"StagesBoundTheRun",
     {"--headless", "--autoplay", "--stages", "2", "--seed", "7", "--data-dir", "data"},
     0,
     "stages=2 ",
     ""},
    {"HelpGoesToStdout", {"--help"}, 0, "Usage: knifegame", ""},
    {"UnknownOption", {"--headless", "--bogus"}, 2, "", "unknown option '--bogus'"},
    {"CaptureAfterTheLastFrame",
     {"--headless", "--frames", "5", "--capture", "6=late.png"},
     2,
     "",
     "past the last frame"},
    {"SameFrameCapturedTwice", {"--headless", "--capture", "5=a.png", "--capture=5=b.png"}, 2, "", "frame 5 twice"},
    {"SafeAreaOutsideTheSizedScreen",
     {"--headless", "--size", "720x1280", "--safe-area", "0,40,720,1280"},
     2,
     "",
     "--safe-area 0,40,720,1280 does not fit in the 720x1280 screen"},
    {"SafeAreaOutsideTheHeadlessFrame",
     {"--headless", "--safe-area", "100,0,540,960"},
     2,
     "",
     "does not fit in the 540x960 screen"},
    {"BadInputScript", {"--headless", "--input", "bad.txt", "--data-dir", "data"}, 2, "", "bad.txt:2"},
    {"MissingInputScript", {"--headless", "--input", "absent.txt", "--data-dir", "data"}, 2, "", "absent.txt"},
    {"BadSceneData", {"--headless", "--scene-data", "bad.json", "--data-dir", "data"}, 2, "", "bad.json"},
    {"DataFolderIsAFile",
     {"--headless", "--frames", "3", "--data-dir", "a_file"},
     2,
     "",
     "knifegame: --data-dir a_file cannot be used as a folder: "},
    {"DataFolderUnderAFile",
     {"--headless", "--frames", "3", "--data-dir", "a_file/data"},
     2,
     "",
     "knifegame: --data-dir a_file/data cannot be used as a folder: Not a directory"},
    {"SceneDataNamesAMissingPicture",
     {"--headless", "--scene-data", "missing_art.json", "--data-dir", "data"},
     2,
     "",
     "missing_art.json: normalStates[0].NormalSprite: names \"nonexistent\", but there is no art/nonexistent.png"},
    {"SceneDataNamesAMissingClip",
     {"--headless", "--scene-data", "missing_clip.json", "--data-dir", "data"},
     2,
     "",
     "missing_clip.json: sounds.tick: names \"no_such_tick\", but there is no sounds/no_such_tick.ogg"},
    {"InputScriptIsAFolder", {"--headless", "--input", ".", "--data-dir", "data"}, 2, "", "press script . is a folder"},
    {"InputScriptIsADevice",
     {"--headless", "--input", "/dev/zero", "--data-dir", "data"},
     2,
     "",
     "press script /dev/zero is not a regular file but a character device"},
    {"SceneDataIsAFolder",
     {"--headless", "--scene-data", ".", "--data-dir", "data"},
     2,
     "",
     "knifegame: .: is a folder"},
    {"SceneDataIsADevice",
     {"--headless", "--scene-data", "/dev/zero", "--data-dir", "data"},
     2,
     "",
     "knifegame: /dev/zero: is not a regular file but a character device"},
    // Checked before the window would open: no display is needed to hear about them.
    {"BadInputScriptBeforeAnyWindow", {"--input", "bad.txt", "--data-dir", "data"}, 2, "", "bad.txt:2"},
    {"BadSceneDataBeforeAnyWindow", {"--scene-data", "bad.json", "--data-dir", "data"}, 2, "", "bad.json"},
    {"NoDisplay", {"--frames", "1", "--data-dir", "data"}, 1, "", "use --headless"},
    {"CaptureThatCannotBeWritten",
     {"--headless", "--frames", "3", "--capture", "2=missing/two.png", "--data-dir", "data"},
     1,
     "stages=0 bosses=0 throws=0 fails=0 coins=0 frames=3 ",
     "missing/two.png"},
    {"CaptureOverAFifo",
     {"--headless", "--frames", "3", "--capture", "2=fifo.png", "--data-dir", "data"},
     1,
     "stages=0 bosses=0 throws=0 fails=0 coins=0 frames=3 ",
     "cannot write fifo.png: it is a FIFO, and only a regular file is replaced"},
    {"ScreenshotThatCannotBeWritten",
     {"--headless", "--frames", "3", "--screenshot", "missing/last.png", "--data-dir", "data"},
     1,
     "stages=0 bosses=0 throws=0 fails=0 coins=0 frames=3 ",
     "missing/last.png"},
};

// Inherits the fixture, so every row gets a fresh scratch folder and the README rows can all name
// "data" without starting from each other's saves.
class ProgramCommandLine : public ProgramTest, public ::testing::WithParamInterface<Case> {};
}  // namespace

TEST_P(ProgramCommandLine, ExitsWithItsStatusAndSaysWhy) {
    const Case& c = GetParam();
    ProgramProcess::Result result = program->Run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.stdoutStartsWith.empty()) {
        EXPECT_EQ(result.out, "");
    } else {
        // A prefix match: rows can give just the stable beginning, such as "stages=2 ", while
        // kReadmeSummary pins its whole line, newline included.
        EXPECT_EQ(result.out.rfind(c.stdoutStartsWith, 0), 0u) << result.out;
    }
    EXPECT_NE(result.err.find(c.stderrMentions), std::string::npos) << result.err;
    // A successful run must also be silent on stderr, so a new warning fails these rows even when
    // the summary is right.
    if (c.status == 0) {
        EXPECT_EQ(result.err, "");
    }
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramCommandLine, ::testing::ValuesIn(cases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ProgramTest, CapturesAndTheScreenshotArePngsOfTheirFrames) {
    auto result = program->Run({"--headless", "--frames", "4", "--capture", "2=two.png", "--capture", "4=four.png",
                                "--screenshot", "last.png", "--data-dir", "data"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* file : {"two.png", "four.png", "last.png"}) EXPECT_TRUE(IsPng(folder / file)) << file;
    // Frame 4 is the last of the four, so its capture and the final screenshot must match byte for
    // byte.
    EXPECT_EQ(ProgramProcess::Read(folder / "four.png"), ProgramProcess::Read(folder / "last.png"))
        << "the screenshot is the last frame";
}

TEST_F(ProgramTest, AnInputScriptThrowsKnives) {
    // The taps fall on frames 60, 90 and 120, well inside the 200 frames. The two runs use
    // separate data folders, so the idle one doesn't start from what the scripted one saved.
    auto scripted = program->Run({"--headless", "--frames", "200", "--input", "taps.txt", "--data-dir", "a"});
    auto idle = program->Run({"--headless", "--frames", "200", "--data-dir", "b"});
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    ASSERT_EQ(idle.status, 0) << idle.err;
    EXPECT_GE(SummaryValue(scripted.out, "throws"), 1) << scripted.out;
    // SummaryValue gives -1 for a missing key, so a run that printed no summary fails here too
    // instead of counting as zero throws.
    EXPECT_EQ(SummaryValue(idle.out, "throws"), 0) << idle.out;
}

// Why the README's example names a fresh data folder: what a run saves changes the next one.
TEST_F(ProgramTest, ASecondRunOnTheSameFolderGoesOnFromWhatTheFirstSaved) {
    std::vector<std::string> arguments{"--headless", "--autoplay", "--stages",   "12",
                                       "--seed",     "7",          "--data-dir", "data"};
    auto first = program->Run(arguments);
    auto second = program->Run(arguments);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, kReadmeSummary);
    // Only a difference is required, not a particular second result.
    EXPECT_NE(second.out, kReadmeSummary);
}

TEST_F(ProgramTest, TheDataFolderFollowsTheXdgRules) {
    const fs::path absolute = folder / "xdg";
    // The runner removes XDG_DATA_HOME from the child's environment before applying these extra
    // variables, so the value given here is the one the child sees.
    ASSERT_EQ(program->Run({"--headless", "--frames", "2"}, {{"XDG_DATA_HOME", absolute.string()}}).status, 0);
    EXPECT_TRUE(fs::is_regular_file(absolute / "knifegame" / "prefs.json"));

    ASSERT_EQ(program->Run({"--headless", "--frames", "2"}, {{"XDG_DATA_HOME", "relxdg"}}).status, 0);
    // The child works in the scratch folder, so a relative path that was followed would show up
    // exactly here.
    EXPECT_FALSE(fs::exists(folder / "relxdg")) << "a relative XDG_DATA_HOME is ignored";
    EXPECT_TRUE(fs::is_regular_file(folder / "home" / ".local" / "share" / "knifegame" / "prefs.json"));
}

TEST_F(ProgramTest, AWindowedRunPlaysAndRemembersItsWindow) {
    // SDL's dummy driver gives the run a window without a display; with no driver named, the
    // NoDisplay case expects the same kind of run to fail.
    auto result = program->Run({"--frames", "3", "--mute", "--data-dir", "data"}, {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(SummaryValue(result.out, "frames"), 3) << result.out;
    std::string prefs = ProgramProcess::Read(folder / "data" / "prefs.json");
    // The quotes are part of the search, so the text must hold the complete key and not just a
    // longer name containing it.
    EXPECT_NE(prefs.find("\"window.width\""), std::string::npos) << prefs;
}
