#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
