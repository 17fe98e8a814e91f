/*
 * Checks which folders are chosen for an application's data and cache, and how a folder is made on
 * disk. The table of cases drives one parameterized test, which hands the resolver a lookup
 * function in place of the real environment, so its results don't depend on the machine. The later
 * tests cover the account's own home folder and, in scratch folders, the making of a folder where
 * something already stands.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "FileTrouble.h"
#include "engine/platform/ApplicationFolders.h"

namespace fs = std::filesystem;

namespace {
// A variable missing from `environment` is unset, which is a different case from one set to an
// empty string. Without a value in `chosen`, the variables decide.
struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<fs::path> chosen;
    fs::path data;
    fs::path cache;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// The application's name is appended to a folder from the environment but not to a chosen one:
// "/xdg/data" gives "/xdg/data/app", while "mine" stays "mine", still relative.
const Case cases[] = {
    {"XdgFoldersWhenAbsolute",
     {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}},
     std::nullopt,
     "/xdg/data/app",
     "/xdg/cache/app"},
    {"HomeWhenUnset", {{"HOME", "/home/u"}}, std::nullopt, "/home/u/.local/share/app", "/home/u/.cache/app"},
    {"HomeWhenEmpty",
     {{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}},
     std::nullopt,
     "/home/u/.local/share/app",
     "/home/u/.cache/app"},
    {"RelativeValuesAreIgnored",
     {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "relxdg"}, {"XDG_CACHE_HOME", "./cache"}},
     std::nullopt,
     "/home/u/.local/share/app",
     "/home/u/.cache/app"},
    {"AChosenFolderHoldsDataAndCache",
     {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}},
     fs::path("mine"),
     "mine",
     "mine/cache"},
};

class ApplicationFoldersTest : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(ApplicationFoldersTest, ResolvesByTheXdgRules) {
    const Case& c = GetParam();
    // Answers as getenv does: null when unset, a pointer to "" when set but empty. The pointers
    // lead into the case's map, which outlives the call.
    auto environment = [&](const char* variable) -> const char* {
        auto found = c.environment.find(variable);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    ApplicationFolders folders = ApplicationFolders::Resolve("app", c.chosen, environment);
    EXPECT_EQ(folders.data, c.data);
    EXPECT_EQ(folders.cache, c.cache);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationFoldersTest, ::testing::ValuesIn(cases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(ApplicationFoldersHome, WithoutHomeTheAccountsHomeFolderIsUsed) {
    ApplicationFolders folders =
        ApplicationFolders::Resolve("app", std::nullopt, [](const char*) -> const char* { return nullptr; });
    // The home folder differs by account, so only the shape of the path is checked: absolute and
    // ending in share/app.
    EXPECT_TRUE(folders.data.is_absolute()) << folders.data;
    EXPECT_EQ(folders.data.filename(), "app");
    EXPECT_EQ(folders.data.parent_path().filename(), "share");
}

// A file where a folder of the path should be: the error says so, and nothing is made past it.
TEST(ApplicationFoldersMake, AFileOnTheWayIsAnErrorAndNothingIsMadeBeyondIt) {
    const fileTrouble::OwnedScratchFolder scratch("make-folder");
    fileTrouble::WriteBytes(scratch / "a_file", "not a folder");
    // First the file itself is wanted as a folder, then a folder two levels below it.
    for (const fs::path& wanted : {scratch / "a_file", scratch / "a_file" / "data" / "knifegame"}) {
        SCOPED_TRACE(wanted.string());
        const std::error_code error = ApplicationFolders::MakeFolder(wanted);
        EXPECT_EQ(error, std::make_error_code(std::errc::not_a_directory)) << error.message();
    }
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"a_file"});
    EXPECT_EQ(fileTrouble::ReadBytes(scratch / "a_file"), "not a folder");
}

TEST(ApplicationFoldersMake, AFolderThatIsThereAlreadyIsAFolderAsItWas) {
    const fileTrouble::OwnedScratchFolder scratch("make-folder");
    // An uncommon mode, so that a call which set the permissions again would show in the last
    // check.
    fs::permissions(scratch.Path(), fs::perms(0751));
    EXPECT_FALSE(ApplicationFolders::MakeFolder(scratch.Path()));
    // Appending "" gives the same path with a trailing separator, which must count as the same
    // folder.
    EXPECT_FALSE(ApplicationFolders::MakeFolder(scratch.Path() / ""));
    EXPECT_EQ(fs::status(scratch.Path()).permissions(), fs::perms(0751));
}
