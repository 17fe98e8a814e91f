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
    EXPECT_EQ(presses[1].key, "o");

    EXPECT_EQ(presses[2].trigger, Press::Trigger::Time);
    EXPECT_DOUBLE_EQ(presses[2].seconds, 2.0);
    EXPECT_EQ(presses[2].key, "escape");
    EXPECT_EQ(presses[2].line, 5);

    EXPECT_EQ(presses[3].key, "left shift");
    EXPECT_EQ(presses[4].trigger, Press::Trigger::Time);
    EXPECT_DOUBLE_EQ(presses[4].seconds, 3.0);
    EXPECT_EQ(presses[4].viewport, (Vector2{0, 1}));
}

struct BadLine {
    std::string line;
    std::string complaint;
};

void PrintTo(const BadLine& bad, std::ostream* out) { *out << '"' << bad.line << '"'; }

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, NamesSourceLineAndFault) {
    const std::string text = "# presses\n1 tap 0.5 0.5\n" + GetParam().line + "\n9 key o\n";
    try {
        InputScript::Parse(text, "presses.txt");
        FAIL() << "accepted: " << GetParam().line;
    } catch (const InputScriptError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.rfind("presses.txt:3: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(InputScriptBadLines, InputScriptBadLineTest,
                         ::testing::Values(BadLine{"tap 0.5 0.5", "expected a frame number or a time"},
                                           BadLine{"0 tap 0.5 0.5", "frame numbers start at 1"},
                                           BadLine{"-1s key o", "expected a frame number or a time"},
                                           BadLine{"nan key o", "expected a frame number or a time"},
                                           BadLine{"5x tap 0.5 0.5", "expected a frame number or a time"},
                                           BadLine{"5 tap 1.5 0.5", "tap X must be a number from 0 to 1"},
                                           BadLine{"5 tap 0.5 -0.1", "tap Y must be a number from 0 to 1"},
                                           BadLine{"5 tap 0.5", "expected 'tap X Y' or 'key NAME'"},
                                           BadLine{"5 tap 0.5 0.5 0.5", "expected 'tap X Y' or 'key NAME'"},
                                           BadLine{"5 key", "expected 'tap X Y' or 'key NAME'"},
                                           BadLine{"5 key florb", "unknown key name 'florb'"},
                                           BadLine{"5 jump", "expected 'tap X Y' or 'key NAME'"},
                                           BadLine{"5", "expected 'tap X Y' or 'key NAME'"}),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                             return CaseName(info.index, info.param.line);
                         });

TEST(InputScriptTest, LoadsAFileAndNamesItInErrors) {
    namespace fs = std::filesystem;
    const fs::path folder = ScratchFolder("presses");
    fs::create_directories(folder);
    const fs::path file = folder / "presses.txt";
    std::ofstream(file) << "2 key space\n3 tap 0.5\n";
    try {
        InputScript::Load(file);
        FAIL() << "accepted a bad line";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":2: ", 0), 0u) << e.what();
    }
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
    fs::create_symlink("/dev/zero", folder / "zero");
    struct Case {
        fs::path file;
        std::string says;
    };
    const Case cases[] = {
        {folder.Path(), " is a folder"},
        {folder / "zero", " is not a regular file"},
        {folder / "absent", " cannot be opened (No such file or directory)"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Load(c.file);
            ADD_FAILURE() << "read " << c.file << " as a script";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "press script " + c.file.string() + c.says);
        }
    }
}
}  // namespace
