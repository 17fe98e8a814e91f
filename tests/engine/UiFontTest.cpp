#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "FileTrouble.h"
#include "engine/core/Log.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiFont.h"

namespace {
// A variable no other run of the suite sets.
std::string OwnVariable() { return "UIFONT_TEST_" + std::to_string(::getpid()); }
}  // namespace

TEST(UiFontTest, TheOverrideVariableNamesTheFileWhenSet) {
    const std::string variable = OwnVariable();
    const UiFont font{"DejaVu Sans", variable};
    ::setenv(variable.c_str(), "/fonts/own.ttf", 1);
    EXPECT_EQ(font.Locate(), "/fonts/own.ttf");
    ::setenv(variable.c_str(), "", 1);
    EXPECT_NE(font.Locate(), "") << "an empty value is no override";
    ::unsetenv(variable.c_str());
    EXPECT_NE(font.Locate(), "/fonts/own.ttf");
}

// The engine names no face of its own beyond the fallback: what is not installed falls back.
TEST(UiFontTest, AFamilyNotInstalledFallsBackToTheFallbackFace) {
    const std::string fallback = UiFont{}.Locate();
    ASSERT_NE(fallback, "") << "DejaVu Sans Bold is installed with the build's packages";
    EXPECT_EQ((UiFont{"No Such Family Anywhere", ""}.Locate()), fallback);
    EXPECT_NE((UiFont{"DejaVu Sans", ""}.Locate()), "");
}

// Whatever stands where the font file should be is refused at once with a warning naming it,
// and its labels stay empty: nothing waits on a FIFO or reads from a device.
TEST(UiFontTest, AFontPathThatIsNoRegularFileIsRefusedAtOnceWithAWarning) {
    const struct {
        const char* trouble;  // one of fileTrouble::specialFiles
        const char* says;
    } cases[] = {
        {"FIFO", ": is not a regular file but a FIFO"},
        {"folder", ": is a folder"},
        {"character device", ": is not a regular file but a character device"},
    };
    fileTrouble::OwnedScratchFolder folder("font");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trouble);
        const auto& special = *std::find_if(std::begin(fileTrouble::specialFiles), std::end(fileTrouble::specialFiles),
                                            [&](const auto& s) { return std::string(s.name) == c.trouble; });
        if (special.needsRoot && ::geteuid() != 0) continue;
        const std::string path = (folder / (std::string("font ") + c.trouble)).string();
        special.make(path);
        std::vector<std::string> warnings;
        Log::SetSink([&](Log::Level level, const std::string& line) {
            if (level == Log::Level::Warning) warnings.push_back(line);
        });
        {
            const fileTrouble::HangGuard guard(20);
            TextCache cache;
            TextStyle style;
            style.content = "Aa";
            style.fontPath = path;
            style.pixelSize = 24;
            EXPECT_EQ(cache.Get(style), nullptr);
            style.pixelSize = 30;
            EXPECT_EQ(cache.Get(style), nullptr);
        }
        Log::SetSink({});
        ASSERT_EQ(warnings.size(), 1u) << "named once";
        EXPECT_NE(warnings[0].find("cannot open font " + path + c.says), std::string::npos) << warnings[0];
    }
}
