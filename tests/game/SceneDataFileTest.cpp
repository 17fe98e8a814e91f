/*
 * Checks that SceneDataLoader::LoadFile turns down a folder and a link to a character device,
 * comparing the whole message of the SceneDataError it throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"
#include "support/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;

// The loader's message for `path`, or "" when it loaded.
std::string LoadProblem(const fs::path& path) {
    try {
        SceneDataLoader::LoadFile(path.string());
        return "";
    } catch (const SceneDataError& e) {
        return e.what();
    }
}

TEST(SceneDataFileTest, OnlyARegularFileIsReadAsSceneData) {
    const fs::path folder = ScratchFolder("scene-file");
    fs::create_directories(folder);
    // Reading /dev/zero never reaches an end, so the loader must look at the file's type before it
    // reads.
    fs::create_symlink("/dev/zero", folder / "zero.json");
    EXPECT_EQ(LoadProblem(folder), folder.string() + ": is a folder");
    EXPECT_EQ(LoadProblem(folder / "zero.json"),
              (folder / "zero.json").string() +
                  ": is not a regular file but a character device, through a link to /dev/zero");
    fs::remove_all(folder);
}
}  // namespace
