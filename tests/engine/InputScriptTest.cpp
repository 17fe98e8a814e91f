/*
 * Checks how press-script text becomes an InputScript and how text that cannot be accepted ends in
 * an InputScriptError. Most tests hand text straight to InputScript::Parse under a made-up source
 * name, so the "name:line:" start of a message is known beforehand. One test goes the other way:
 * it fills a script in memory, writes it with ToText and parses the result. The last two go
 * through InputScript::Load with real paths in a scratch folder, where the file itself can be at
 * fault as well as its text.
 */
#include "engine/platform/InputScript.h"
#include "engine/platform/InputScriptError.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileTrouble.h"

namespace {
namespace fs = std::filesystem;
using Press = InputScript::Press;

TEST(InputScriptTest, ParsesFramesTimesTapsAndKeys) {
    const std::string text =
        "# a comment line\n"
        "\n"
        "5 tap 0.5 0.25\n"
        "1.5s key O\n"
        "  2.0 key escape   # after the text\n"
        "7 key left shift\n"
        "3s tap 0 1\n";
    auto presses = InputScript::Parse(text, "presses.txt").Presses();
    ASSERT_EQ(presses.size(), 5u);

    EXPECT_EQ(presses[0].trigger, Press::Trigger::Frame);
    EXPECT_EQ(presses[0].frame, 5u);
    EXPECT_EQ(presses[0].kind, Press::Kind::Tap);
    EXPECT_EQ(presses[0].viewport, (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(presses[0].line, 3);

    EXPECT_EQ(presses[1].trigger, Press::Trigger::Time);
    EXPECT_DOUBLE_EQ(presses[1].seconds, 1.5);
    EXPECT_EQ(presses[1].kind, Press::Kind::Key);
    // The script says "O": key names come back in lower case.
    EXPECT_EQ(presses[1].key, "o");

    // A decimal point alone makes a time: "2.0" has no "s" and is two seconds, while the bare "5"
    // above is a frame. A whole number needs the suffix, as in "3s".
    EXPECT_EQ(presses[2].trigger, Press::Trigger::Time);
    EXPECT_DOUBLE_EQ(presses[2].seconds, 2.0);
    EXPECT_EQ(presses[2].key, "escape");
    EXPECT_EQ(presses[2].line, 5);

    // The name runs to the end of the line, so a space inside it belongs to the key.
    EXPECT_EQ(presses[3].key, "left shift");
    EXPECT_EQ(presses[4].trigger, Press::Trigger::Time);
    EXPECT_DOUBLE_EQ(presses[4].seconds, 3.0);
    // Both ends of a tap's range are accepted; the bad lines below start just outside it.
    EXPECT_EQ(presses[4].viewport, (Vector2{0, 1}));
}

struct BadLine {
    std::string line;
    // A part of the expected message, looked for anywhere after the source and line.
    std::string complaint;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadLine& bad, std::ostream* out) { *out << '"' << bad.line << '"'; }

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, NamesSourceLineAndFault) {
    // The bad line is always the third, between two good ones, so a parser that blamed the line
    // before it or the last one would give another number than the 3 expected below.
    const std::string text = "# presses\n1 tap 0.5 0.5\n" + GetParam().line + "\n9 key o\n";
    try {
        InputScript::Parse(text, "presses.txt");
        FAIL() << "accepted: " << GetParam().line;
    } catch (const InputScriptError& e) {
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(message.rfind("presses.txt:3: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
    }
}

// Several cases sit one step past a limit: 4294967296 is one more than the largest 32-bit number,
// and 0.0166666667 has ten decimals where nine are allowed. 9223372036854775807 still fits a
// signed 64-bit number, so it takes a range check to refuse it, whereas twenty nines fit no 64-bit
// number at all. A tap must lie within 0 to 1, but a "down" may go as far as 10000 either way.
INSTANTIATE_TEST_SUITE_P(
    InputScriptBadLines, InputScriptBadLineTest,
    ::testing::Values(
        BadLine{"tap 0.5 0.5", "expected a frame number or a time"},
        BadLine{"0 tap 0.5 0.5", "frame numbers start at 1"}, BadLine{"-1s key o", "expected a frame number or a time"},
        BadLine{"nan key o", "expected a frame number or a time"},
        BadLine{"5x tap 0.5 0.5", "expected a frame number or a time"},
        BadLine{"5 tap 1.5 0.5", "tap X must be a number from 0 to 1"},
        BadLine{"5 tap 0.5 -0.1", "tap Y must be a number from 0 to 1"},
        BadLine{"5 tap 0.5", "expected 'tap X Y' or 'key NAME'"},
        BadLine{"5 tap 0.5 0.5 0.5", "expected 'tap X Y' or 'key NAME'"},
        BadLine{"5 key", "expected 'tap X Y' or 'key NAME'"}, BadLine{"5 key florb", "unknown key name 'florb'"},
        BadLine{"5 jump", "expected 'tap X Y' or 'key NAME'"}, BadLine{"5", "expected 'tap X Y' or 'key NAME'"},
        BadLine{"5 down 0.5", "expected 'down X Y'"}, BadLine{"5 move inf 0.5", "move X must be a number"},
        BadLine{"5 wheel", "expected 'wheel D'"}, BadLine{"5 keyup florb", "unknown key name 'florb'"},
        BadLine{"5 dt 0.0166666667", "at most 9 decimals"}, BadLine{"5 dt -0.1", "at most 9 decimals"},
        BadLine{"5 pause 1.", "at most 9 decimals"}, BadLine{"2.5s dt 0.1", "'dt' needs a frame number"},
        BadLine{"seed -1", "seed must be a whole number"}, BadLine{"seed", "expected 'seed VALUE'"},
        BadLine{"clock wobbly", "clock is 'fixed' or 'recorded'"},
        BadLine{"network wifi", "network is none, carrier or lan"},
        BadLine{"utc-offset 90000", "utc-offset must be a whole number"},
        BadLine{"utc 9223372036854775807", "utc must be a whole number from 0 to 7258118400000000000"},
        BadLine{"utc -1", "utc must be a whole number from 0 to 7258118400000000000"},
        BadLine{"5 down 1e38 0.5", "down X must be a number from -10000 to 10000"},
        BadLine{"5 wheel -20000", "the wheel turn must be a number from -10000 to 10000"},
        BadLine{"end 0", "end must be a whole number from 1"},
        BadLine{"end 4294967296", "end must be a whole number from 1 to 4294967295"},
        BadLine{"4294967296 tap 0.5 0.5", "frame number '4294967296' is too large: frame numbers go up to 4294967295"},
        BadLine{"99999999999999999999 key o", "frame number '99999999999999999999' is too large"},
        BadLine{"prefs [1, 2]", "prefs must be a JSON object"},
        BadLine{"prefs {\"coins\": ", "prefs must be a JSON object"},
        BadLine{"prefs {\"coins\": 1e999}", "prefs holds a number out of range"},
        BadLine{"summary", "expected 'summary KEY=VALUE...'"},
        BadLine{"summary stages=1 frames", "summary pairs are KEY=VALUE, got 'frames'"},
        BadLine{"summary =1", "summary pairs are KEY=VALUE, got '=1'"}),
    [](const ::testing::TestParamInfo<BadLine>& testCase) { return CaseName(testCase.index, testCase.param.line); });

// What --record writes: settings, each frame's time and its raw events, read back unchanged.
TEST(InputScriptTest, ARecordingReadsBackAsWritten) {
    InputScript script;
    script.settings.seed = 4294967295u;
    script.settings.clock = InputScript::Clock::Recorded;
    // Too large for a double to hold exactly: reading it through one would change the last digits.
    script.settings.utcNanoseconds = 1798078422123456789;
    // Negative and not a whole number of hours: three and a half hours behind UTC.
    script.settings.utcOffsetSeconds = -12600;
    script.settings.network = NetworkReachability::ReachableViaCarrierDataNetwork;
    script.settings.preferences = R"({"name":"a # b","coins":12})";
    script.settings.lastFrame = 4294967295;
    script.settings.summary = "stages=2 bosses=0 seconds=15.00";
    // Nanoseconds, which a "dt" line gives as seconds with up to nine decimals. 43'895 is
    // 0.000043895 s, so the zeros after the point must survive the writing.
    script.frameSteps = {{1, 43'895}, {2, 333'333'334}, {3, 2'000'000'000}};
    script.pauses = {{3, 12'500'000'001}};
    // The defaults let each call name only what its kind of event uses.
    const auto add = [&](uint64_t frame, Press::Kind kind, Vector2 at, float wheel = 0, std::string key = "") {
        Press press;
        press.frame = frame;
        press.kind = kind;
        press.viewport = at;
        press.wheel = wheel;
        press.key = std::move(key);
        script.Add(press);
    };
    // Thirds and sevenths have no short decimal form, so they come back equal only if enough
    // digits are written. The negative and the above-one coordinates are allowed here because
    // these are not taps.
    add(2, Press::Kind::Down, {0.1f / 3, -0.0625f});
    add(2, Press::Kind::Move, {1.0f / 7, 1.25f});
    add(2, Press::Kind::Up, {0.3f, 0.7f});
    add(3, Press::Kind::Wheel, {}, -1.0f / 3);
    add(3, Press::Kind::KeyDown, {}, 0, "left shift");
    add(3, Press::Kind::KeyUp, {}, 0, "pad a");
    add(5, Press::Kind::Tap, {0.5f, 0.25f});

    const InputScript read = InputScript::Parse(script.ToText(), "run.txt");
    // Equal texts alone would not show a field that ToText leaves out, as both sides would lack
    // it; the comparisons of single fields below do.
    EXPECT_EQ(read.ToText(), script.ToText());
    EXPECT_EQ(read.settings.preferences, script.settings.preferences) << "a '#' in the JSON is no comment";
    EXPECT_EQ(read.settings.lastFrame, script.settings.lastFrame);
    EXPECT_EQ(read.settings.summary, script.settings.summary);
    EXPECT_EQ(read.frameSteps, script.frameSteps);
    EXPECT_EQ(read.pauses, script.pauses);
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(read.Presses().size(), script.Presses().size());
    for (size_t i = 0; i < read.Presses().size(); ++i) {
        const Press &got = read.Presses()[i], &want = script.Presses()[i];
        EXPECT_EQ(got.frame, want.frame);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.viewport, want.viewport) << "positions round-trip to the bit";
        EXPECT_EQ(got.wheel, want.wheel);
        EXPECT_EQ(got.key, want.key);
    }
}

// Tampered frame times: each line may hold 31 years, but what they add up to is bounded, so no
// clock of a replay can run past its end. The line that crosses the bound is named.
TEST(InputScriptTest, RecordedTimesThatAddUpPastFiftyYearsAreRefusedAtTheirLine) {
    for (const char* action : {"dt", "pause"}) {
        SCOPED_TRACE(action);
        std::string text = "clock recorded\n";
        for (int frame = 1; frame <= 30; ++frame)
            text += std::to_string(frame) + " " + action + " 999999999.999999999\n";
        try {
            InputScript::Parse(text, "run.txt");
            // Does not leave the test, so "pause" is still tried when "dt" fails.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "run.txt:3: the recorded frame steps and hidden time add up to more than 50 years here");
        }
    }
    // One such step alone stays under the bound.
    EXPECT_NO_THROW(InputScript::Parse("1 dt 999999999.999999999\n", "run.txt"));
}

// A byte-order mark or a NUL in a line is shown in the message, which goes on past it.
TEST(InputScriptTest, InvisibleCharactersOfABadLineAreShown) {
    using namespace std::string_literals;
    // The first literal is split because "\xBF10" would be read as one longer hex escape. The
    // second needs its "s" suffix: a plain literal would end at the NUL when made into a string.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF"
         "10 tap 0.5 0.5\n",
         "run.txt:1: expected a frame number or a time in seconds (\"1.5s\"), got '\\uFEFF10'"},
        {"10 key sp\0ace\n"s, "run.txt:1: unknown key name 'sp\\u0000ace'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputScript::Parse(text, "run.txt");
            ADD_FAILURE() << "accepted " << text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// A file's huge word is quoted as its first 80 characters: the message stays one short line.
TEST(InputScriptTest, AHugeWordIsQuotedCut) {
    const std::string huge(100000, 'a');
    // The huge word stands in turn as key name, frame number and coordinate, each quoted by a
    // different complaint.
    for (const std::string& line : {"1 key " + huge, huge + " tap 0.5 0.5", "5 down " + huge + " 0.5"}) {
        try {
            InputScript::Parse(line + "\n", "run.txt");
            ADD_FAILURE() << "accepted " << line.substr(0, 20);
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            EXPECT_LT(message.size(), 300u) << message.substr(0, 200);
            // The quotes on both sides pin the cut at exactly 80 characters.
            EXPECT_NE(message.find("'" + std::string(80, 'a') + "…'"), std::string::npos) << message;
        }
    }
}

// Repeating the same value is refused too, as the summary shows. A "dt" counts per frame: two for
// frame 4 clash.
TEST(InputScriptTest, ARecordingSettingGivenTwiceIsRefused) {
    EXPECT_THROW(InputScript::Parse("summary a=1\nsummary a=1\n", "run.txt"), InputScriptError);
    EXPECT_THROW(InputScript::Parse("seed 1\nseed 2\n", "run.txt"), InputScriptError);
    EXPECT_THROW(InputScript::Parse("4 dt 0.1\n4 dt 0.2\n", "run.txt"), InputScriptError);
}

TEST(InputScriptTest, LoadsAFileAndNamesItInErrors) {
    namespace fs = std::filesystem;
    const fs::path folder = ScratchFolder("presses");
    fs::create_directories(folder);
    const fs::path file = folder / "presses.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file) << "2 key space\n3 tap 0.5\n";
    try {
        InputScript::Load(file);
        FAIL() << "accepted a bad line";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":2: ", 0), 0u) << e.what();
    }
    // Opening the file for writing empties it first, so the bad second line is gone.
    std::ofstream(file) << "2 key space\n";
    EXPECT_EQ(InputScript::Load(file).Presses().size(), 1u);
    fs::remove(file);

    try {
        InputScript::Load(file);
        FAIL() << "read a missing file";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    fs::remove_all(folder);
}

TEST(InputScriptTest, OnlyARegularFileIsReadAsAScript) {
    fileTrouble::OwnedScratchFolder folder("presses");
    // Reading /dev/zero never reaches an end, so the kind of file must be found out before its
    // content is read.
    fs::create_symlink("/dev/zero", folder / "zero");
    struct Case {
        fs::path file;
        std::string says;
    };
    const Case cases[] = {
        {folder.Path(), " is a folder"},
        {folder / "zero", " is not a regular file but a character device, through a link to /dev/zero"},
        {folder / "absent", " cannot be opened (No such file or directory)"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Load(c.file);
            ADD_FAILURE() << "read " << c.file << " as a script";
        } catch (const InputScriptError& e) {
            // The path is the one asked for, even for the link, whose target appears only in the
            // explanation. No line number follows, as no text was read.
            EXPECT_EQ(std::string(e.what()), "press script " + c.file.string() + c.says);
        }
    }
}
}  // namespace
