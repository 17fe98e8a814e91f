/*
 * Checks which data and cache folders are resolved from a chosen folder, the XDG variables and the
 * home folder. The environment is handed to the resolver as a lookup function, so the table's
 * cases do not depend on the variables of the process running the tests. A separate test covers an
 * environment in which nothing is set.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/platform/ApplicationFolders.h"

namespace fs = std::filesystem;

namespace {
struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<fs::path> chosen;
    fs::path data;
    fs::path cache;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// The application's name is appended to XDG and home folders but not to a chosen one: "mine" is
// itself the data folder and "mine/cache" the cache.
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
    // Answers as getenv does: null for an unset variable, which differs from one set to an empty
    // text. Both must lead to the home folder. The pointers stay valid because the case outlives
    // the call.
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

// The account's home differs from machine to machine, so just the shape of the path is checked:
// absolute and ending in share/app.
TEST(ApplicationFoldersHome, WithoutHomeTheAccountsHomeFolderIsUsed) {
    ApplicationFolders folders =
        ApplicationFolders::Resolve("app", std::nullopt, [](const char*) -> const char* { return nullptr; });
    EXPECT_TRUE(folders.data.is_absolute()) << folders.data;
    EXPECT_EQ(folders.data.filename(), "app");
    EXPECT_EQ(folders.data.parent_path().filename(), "share");
}
