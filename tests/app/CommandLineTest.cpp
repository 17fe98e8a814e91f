/*
 * Feeds literal argument lists to CommandLine::Parse and checks the Outcome it returns, without
 * starting the program. An outcome with no exitStatus carries the filled options; one with a
 * status carries the text to print, with 2 for a refused command line and 0 for --help and
 * --version.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
CommandLine::Outcome Parse(std::vector<std::string> args) { return CommandLine::Parse(args); }
}  // namespace

TEST(CommandLineTest, GoodOptionsFillTheOptions) {
    // A value may follow its option as the next argument (--frames 30) or after an equals sign
    // (--seed=7). In --capture=9=b.png the first equals sign ends the option's name, which leaves
    // 9=b.png as the value. --timing-error is accepted because --autoplay is there too.
    auto o = Parse({"--headless",
                    "--frames",
                    "30",
                    "--seed=7",
                    "--screenshot",
                    "/tmp/a.png",
                    "--size",
                    "1080x1920",
                    "--safe-area",
                    "0,60,540,840",
                    "--capture",
                    "5=a.png",
                    "--capture=9=b.png",
                    "--render-all",
                    "--data-dir",
                    "d",
                    "--assets",
                    "as",
                    "--input",
                    "in.txt",
                    "--mute",
                    "--verbose",
                    "--fullscreen",
                    "--autoplay",
                    "--timing-error",
                    "34",
                    "--stages",
                    "3",
                    "--scene-data",
                    "s.json"});
    ASSERT_FALSE(o.exitStatus) << o.text;
    const ProgramOptions& p = o.options;
    EXPECT_TRUE(p.headless && p.renderAll && p.mute && p.verbose && p.fullscreen && p.autoplay);
    EXPECT_EQ(p.frames, 30u);
    EXPECT_EQ(p.seed, 7u);
    EXPECT_EQ(p.screenshot, "/tmp/a.png");
    // The size may be absent, so this has to be an ASSERT: an EXPECT would carry on and
    // dereference an empty value.
    ASSERT_TRUE(p.size);
    EXPECT_EQ(p.size->width, 1080);
    EXPECT_EQ(p.size->height, 1920);
    ASSERT_TRUE(p.safeArea);
    // The four numbers are X,Y,W,H, so 0,60,540,840 gives y 60 and height 840.
    EXPECT_EQ(p.safeArea->y, 60);
    EXPECT_EQ(p.safeArea->height, 840);
    // Captures are keyed by frame number, and a repeated --capture adds to the earlier one: frames
    // 5 and 9 are both kept.
    EXPECT_EQ(p.captures.size(), 2u);
    EXPECT_EQ(p.captures.at(9), "b.png");
    EXPECT_EQ(p.dataDir, "d");
    EXPECT_EQ(p.assetsDir, "as");
    EXPECT_EQ(p.inputFile, "in.txt");
    EXPECT_EQ(p.stages, 3);
    EXPECT_EQ(p.timingErrorMs, 34);
    EXPECT_EQ(p.sceneData, "s.json");
}

TEST(CommandLineTest, BadOptionsExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        // A fragment of the expected message, so the wording around it is free to change.
        std::string mentions;
    };
    // Several rows sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits hold,
    // and 1001 is one above the stated 1000. "12x" must be refused whole, not read as 12. In the
    // last row 34 itself is in range; what is refused is the missing --autoplay.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "--size"},
        {{"--safe-area", "1,2,3"}, "X,Y,W,H"},
        {{"--safe-area", "0,0,0,10"}, "--safe-area"},
        {{"--capture", "shot.png"}, "FRAME=FILE"},
        {{"--capture", "0=shot.png"}, "--capture"},
        {{"--capture", "5="}, "FRAME=FILE"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot="}, "--screenshot needs a value"},
        {{"--stages", "two"}, "--stages"},
        {{"--autoplay", "--timing-error", "1001"}, "--timing-error needs a whole number from 0 to 1000"},
        {{"--timing-error", "34"}, "add --autoplay"},
    };
    for (const Case& c : cases) {
        auto o = Parse(c.args);
        // The status is dereferenced next, so a row that parses ends the whole test and later rows
        // are not tried. The first argument names the row, so no row may have an empty list.
        ASSERT_TRUE(o.exitStatus) << c.args[0];
        EXPECT_EQ(*o.exitStatus, 2) << c.args[0];
        EXPECT_NE(o.text.find(c.mentions), std::string::npos) << "message: " << o.text;
        EXPECT_NE(o.text.find("--help"), std::string::npos) << "points at --help: " << o.text;
    }
}

TEST(CommandLineTest, HelpListsEveryOptionAndVersionNamesTheProgram) {
    // --help wins even after a valid option. Comparing the optional status with 0 also fails when
    // it is empty.
    auto help = Parse({"--frames", "3", "--help"});
    ASSERT_EQ(help.exitStatus, 0);
    // This list is kept by hand: a new option is checked here only once it is added.
    for (const char* option :
         {"--headless",  "--frames",  "--seed",     "--screenshot",   "--data-dir",   "--assets",    "--size",
          "--safe-area", "--input",   "--capture",  "--render-all",   "--fullscreen", "--mute",      "--verbose",
          "--help",      "--version", "--autoplay", "--timing-error", "--stages",     "--scene-data"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    auto version = Parse({"--version"});
    ASSERT_EQ(version.exitStatus, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(version.text.rfind("knifegame ", 0), 0u) << version.text;
}
