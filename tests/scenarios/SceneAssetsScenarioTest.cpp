#include <filesystem>
#include <set>
#include <string>

#include "GameScenario.h"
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
