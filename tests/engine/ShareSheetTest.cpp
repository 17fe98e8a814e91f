#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ShareSheet.h"

// The platform layer only declares the share sheet; the program installs one for each run.
TEST(ShareSheetTest, WithoutAnInstalledSheetSharingOnlyWarns) {
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level level, const std::string& message) {
        if (level == Log::Level::Warning) warnings.push_back(message);
    });
    Engine engine;
    ShareSheet::Current().Share("look", "/tmp/shot.png", "image/png");
    Log::SetSink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/tmp/shot.png"), std::string::npos) << warnings[0];
}
