/*
 * Checks that asking four times in a row for an unused stamped path gives four different files,
 * each with the requested prefix and extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/platform/StampedPath.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

// Screenshots taken within one second (or a clock set back) must not replace each other.
TEST(StampedPathTest, ATakenNameIsNumberedUntilOneIsFree) {
    const fs::path folder = ScratchFolder("stamped");
    fs::create_directories(folder);
    const std::string prefix = (folder / "screenshot-").string();
    std::set<fs::path> made;
    for (int picture = 0; picture < 4; ++picture) {
        const fs::path path = StampedPath::Unused(prefix, ".png");
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_EQ(path.extension(), ".png");
        EXPECT_EQ(path.string().rfind(prefix, 0), 0u) << path;
        // Creating the file is what takes the name; without it the next pass could be handed the
        // same path again.
        std::ofstream(path) << picture;
        made.insert(path);
    }
    EXPECT_EQ(made.size(), 4u);
    fs::remove_all(folder);
}
