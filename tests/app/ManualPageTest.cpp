// The manual page and --help describe the same options, with the same argument names, so a
// new option cannot reach one and not the other.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {
const char* const kManualPage = KNIFE_TEST_DIR "/../packaging/knifegame.6";

// "--capture FRAME=FILE" from a help line such as "  --capture FRAME=FILE  write the frame ...".
std::set<std::string> HelpOptions(const std::string& usage) {
    static const std::regex line(R"(^  (--[a-z-]+(?: \S+)?)  )");
    std::set<std::string> options;
    std::istringstream lines(usage);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) options.insert(match[1]);
    }
    return options;
}

// Roff as a reader sees it: font changes dropped, \- as a plain hyphen.
std::string PlainText(const std::string& roff) {
    return std::regex_replace(std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), ""), std::regex(R"(\\-)"), "-");
}

// The tag line after each .TP of the OPTIONS section.
std::set<std::string> ManualOptions(std::istream& page) {
    std::set<std::string> options;
    bool inOptions = false;
    bool tagNext = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        else if (inOptions && line == ".TP") tagNext = true;
        else if (tagNext) {
            options.insert(PlainText(line));
            tagNext = false;
        }
    }
    return options;
}

std::string Listed(const std::set<std::string>& options) {
    std::string text;
    for (const std::string& option : options) text += "\n  " + option;
    return text;
}
}  // namespace

TEST(ManualPageTest, ListsEveryOptionOfTheHelpWithItsArguments) {
    std::ifstream page(kManualPage);
    ASSERT_TRUE(page) << "cannot read " << kManualPage;
    const std::set<std::string> help = HelpOptions(CommandLine::Usage());
    const std::set<std::string> manual = ManualOptions(page);
    ASSERT_GT(help.size(), 10u) << "the help's option lines were not recognised";
    EXPECT_EQ(help, manual) << "--help:" << Listed(help) << "\nknifegame.6:" << Listed(manual);
}
