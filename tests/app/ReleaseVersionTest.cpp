// One version, set in CMake: the program, the Debian changelog and the AppStream release list
// must name the same one, or a package would say one version and the game another.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {
std::string FirstMatch(const std::string& file, const std::string& pattern) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    std::smatch match;
    if (!std::regex_search(content, match, std::regex(pattern))) return "(none in " + file + ")";
    return match[1];
}
}  // namespace

TEST(ReleaseVersionTest, ProgramPackageAndMetainfoNameTheBuildsVersion) {
    const std::string version = KNIFE_VERSION;
    const std::string root = KNIFE_TEST_DIR "/..";
    EXPECT_EQ(CommandLine::Version(), "knifegame " + version + "\n");
    // The newest entry comes first in both files.
    EXPECT_EQ(FirstMatch(root + "/debian/changelog", R"(^knifegame \(([^)]+)\))"), version)
        << "debian/changelog needs an entry for this version (dch -v " << version << ")";
    EXPECT_EQ(FirstMatch(root + "/packaging/com.fernhollow.knifegame.metainfo.xml", R"(<release version="([^"]+)\")"),
              version)
        << "the metainfo needs a <release> for this version";
}
