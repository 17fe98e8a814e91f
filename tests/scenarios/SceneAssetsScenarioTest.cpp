#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GameScenario.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// The real scene data against the art and sound recipes the build makes from assets/.
class SceneAssetsScenarioTest : public GameScenario {
protected:
    static std::set<std::string> NamedClips() {
        const SceneData& data = RealSceneData();
        std::set<std::string> named;
        for (const auto& entry : SoundEntryClips::Entries()) named.insert(data.sounds.*entry.clip);
        for (const auto& entry : SceneClips::Entries()) named.insert(data.sceneClips.*entry.clip);
        named.erase("");
        return named;
    }
};

TEST_F(SceneAssetsScenarioTest, EverySoundRecipeIsNamedByTheSceneData) {
    const std::set<std::string> named = NamedClips();
    const std::filesystem::path recipes = std::filesystem::path(KNIFE_TEST_DIR) / ".." / "assets" / "sounds";
    int seen = 0;
    for (const auto& file : std::filesystem::directory_iterator(recipes)) {
        if (file.path().extension() != ".json") continue;
        ++seen;
        EXPECT_TRUE(named.count(file.path().stem().string())) << file.path() << " is built but never played";
    }
    EXPECT_GT(seen, 0) << "no recipes found in " << recipes;
}

// Knives show at twice their size on the home screen and in the shop: their pictures must
// carry at least that many pixels, while the thrown knife keeps its world size.
TEST_F(SceneAssetsScenarioTest, KnifePicturesAreDenseAndKeepTheirWorldSize) {
    SceneContext context(RealSceneData(), "real scene data");
    for (const KnifeCatalogueEntry& knife : RealSceneData().knives) {
        SCOPED_TRACE(knife.picture);
        const auto sprite = context.Picture(knife.picture);
        const auto plain = Texture::Load(Assets::Path("art/" + knife.picture + ".png"));
        EXPECT_GE(sprite->texture->width(), 2 * plain->width());
        EXPECT_NEAR(sprite->worldSize().x, plain->width() / 120.0f, 1e-3f);
        EXPECT_NEAR(sprite->worldSize().y, plain->height() / 120.0f, 1e-3f);
    }
}

TEST_F(SceneAssetsScenarioTest, EveryBossHasItsOwnPicture) {
    std::set<std::string> pictures;
    for (const BossStateConfig& boss : RealSceneData().bossStates)
        EXPECT_TRUE(pictures.insert(boss.BossSprite).second) << boss.BossSprite << " serves two bosses";
}

// A picture file that turns up after the start (the browser streams most of the art in later)
// is checked when it is taken in: damaged, it is named once and stays out, as if it had not come.
TEST_F(SceneAssetsScenarioTest, APictureThatArrivesDamagedIsNamedOnceAndLeftOut) {
    namespace fs = std::filesystem;
    const fs::path built = fs::absolute(Assets::Root());
    const fs::path root = ScratchFolder("streamed-assets");
    fs::create_directories(root / "art");
    for (const auto& file : fs::directory_iterator(built / "art"))
        fs::create_symlink(file.path(), root / "art" / file.path().filename());
    fs::create_directory_symlink(built / "sounds", root / "sounds");
    Assets::SetRoot(root);
    std::vector<std::string> errors;
    {
        SceneContext context(RealSceneData(), "real scene data");
        std::ifstream coin(built / "art" / "coin.png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(coin)), {});
        std::ofstream(root / "art" / "late.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        Log::SetSink([&](Log::Level level, const std::string& line) {
            if (level == Log::Level::Error) errors.push_back(line);
        });
        context.TakeArrivals();
        context.TakeArrivals();
        Log::SetSink({});
        EXPECT_FALSE(context.PictureArrived("late"));
        EXPECT_TRUE(context.PictureArrived("coin"));
    }
    Assets::SetRoot({});
    fs::remove_all(root);
    ASSERT_EQ(errors.size(), 1u) << "named once";
    EXPECT_NE(errors[0].find((root / "art" / "late.png").string() + ": damaged PNG (the file ends early)"),
              std::string::npos)
        << errors[0];
}
