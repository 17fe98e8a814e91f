/*
 * Loads the default scene data against a scratch copy of the art and sounds, then deletes files
 * from the copy to see which gaps the loader accepts and which it reports. The scene data stays
 * the same throughout; only the assets folder passed to Load() differs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "content/SceneContext.h"
#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"
#include "engine/platform/Assets.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

// The scene data's pictures and clips checked against an assets folder, as the program does
// before anything opens.
class SceneDataAssetsTest : public ::testing::Test {
protected:
    // The tests delete files, so they work on a copy and leave the real assets as they are.
    void SetUp() override {
        root = ScratchFolder("assets");
        fs::create_directories(root);
        fs::copy(Assets::Root() / "art", root / "art", fs::copy_options::recursive);
        fs::copy(Assets::Root() / "sounds", root / "sounds", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    static SceneData Load(const fs::path& assets) {
        return SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string(), assets);
    }

    fs::path root;
};

// The browser build ships only the densest copy of a picture that has one.
TEST_F(SceneDataAssetsTest, APictureOnlyInADenserCopyIsPresent) {
    int plainRemoved = 0;
    const std::regex denser("(.+)-[0-9.]+x\\.png");
    for (const auto& file : fs::directory_iterator(root / "art")) {
        std::smatch match;
        const std::string name = file.path().filename().string();
        // For "oak-2x.png" the match gives "oak", and "oak.png" is removed. fs::remove returns
        // true only if the file was there, so a second dense copy of the same picture adds nothing
        // to the count.
        if (std::regex_match(name, match, denser)) plainRemoved += fs::remove(root / "art" / (match[1].str() + ".png"));
    }
    // With no plain picture removed, the load below would succeed without testing anything.
    ASSERT_GT(plainRemoved, 0) << "the case under test: pictures with denser copies";
    EXPECT_NO_THROW(Load(root));
}

TEST_F(SceneDataAssetsTest, AMissingClipNamesItsFieldAndTheFileLookedFor) {
    fs::remove_all(root / "sounds");
    try {
        Load(root);
        FAIL() << "loaded without its sounds";
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find(": sounds."), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("but there is no sounds/"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(Load({})) << "without an assets folder only the names' form is checked";
}
