// Silhouettes, outlines and mean colours made from a picture: their pixels, that they are not
// made early, and that the source is read once: its pixels are let go, the shape is kept.
#include "engine/fx/SpriteHalo.h"
#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/SpriteRenderer.h"

#include "EngineTestWorld.h"

namespace {

constexpr int kSide = 4;

// A 4 x 4 source picture, red, opaque in its middle 2 x 2 and clear elsewhere, that counts how
// often its pixels had to be made (as a file would count its decodes).
class SpriteSilhouetteTest : public EngineTestWorld {
public:
    std::shared_ptr<Sprite> Source() {
        auto texture = Texture::FromMaker(kSide, kSide, [this] {
            ++sourceMade;
            std::vector<uint8_t> rgba(kSide * kSide * 4, 0);
            for (int y = 1; y <= 2; ++y)
                for (int x = 1; x <= 2; ++x) {
                    uint8_t* p = &rgba[(y * kSide + x) * 4];
                    p[0] = 255, p[3] = 255;
                }
            return rgba;
        });
        return Sprite::FromTexture(texture, {0.25f, 0.75f});
    }
    int sourceMade = 0;
};

TEST_F(SpriteSilhouetteTest, SilhouetteIsTheShapeInWhiteMadeWhenFirstRead) {
    auto source = Source();
    auto silhouette = SpriteSilhouette::Of(source);
    ASSERT_NE(silhouette, nullptr);
    EXPECT_EQ(sourceMade, 0) << "nothing is decoded before the silhouette is drawn or read";
    EXPECT_EQ(silhouette->texture->GetPixel(1, 1), Color::white());
    EXPECT_EQ(silhouette->texture->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(sourceMade, 1);
    EXPECT_EQ(silhouette->pivot, source->pivot);
    // The source's pixels were let go once read: reading them again makes them again.
    source->texture->GetPixel(0, 0);
    EXPECT_EQ(sourceMade, 2);
}

TEST_F(SpriteSilhouetteTest, GrownShapeAndOutlineLineUpWithTheSource) {
    auto source = Source();
    constexpr int margin = 2;
    auto halo = SpriteSilhouette::Of(source, margin);
    auto outline = SpriteSilhouette::Outline(source, margin);
    for (const auto& grown : {halo, outline}) {
        EXPECT_EQ(grown->texture->width(), kSide + 2 * margin);
        EXPECT_FLOAT_EQ(grown->pivot.x, (0.25f * kSide + margin) / (kSide + 2 * margin));
        EXPECT_GT(grown->texture->GetPixel(margin, margin + 1).a, 0.0f) << "the rim reaches past the shape";
    }
    EXPECT_EQ(halo->texture->GetPixel(margin + 1, margin + 1).a, 1.0f);
    EXPECT_EQ(outline->texture->GetPixel(margin + 1, margin + 1).a, 0.0f) << "hollow where the picture is opaque";
}

TEST_F(SpriteSilhouetteTest, SilhouetteIsKeptAmongTheLatestUsedAndReadsTheSourceOnce) {
    auto source = Source();
    std::weak_ptr<Sprite> made = SpriteSilhouette::Of(source);
    EXPECT_FALSE(made.expired()) << "kept while nothing shows it: the next stage flashes the same picture";
    EXPECT_EQ(SpriteSilhouette::Of(source), made.lock());
    made.lock()->texture->GetPixel(1, 1);
    // As after its upload, or when a lost renderer fills its texture again.
    made.lock()->texture->ReleaseDecodedPixels();
    EXPECT_EQ(made.lock()->texture->GetPixel(1, 1), Color::white());
    EXPECT_EQ(sourceMade, 1) << "made again from its kept shape, never from the source";
    // A dozen other pictures flashed since, and nothing shows it: it goes.
    std::vector<std::shared_ptr<Sprite>> others;
    for (int i = 0; i < 12; ++i) SpriteSilhouette::Of(others.emplace_back(Source()));
    EXPECT_TRUE(made.expired()) << "a long run keeps no shape of every picture it ever flashed";
}

TEST_F(SpriteSilhouetteTest, MeanColourIsReadOnceAndItsPixelsLetGo) {
    auto source = Source();
    EXPECT_EQ(SpriteSilhouette::AverageColor(source), Color::FromBytes(255, 0, 0));
    EXPECT_EQ(SpriteSilhouette::AverageColor(source), Color::FromBytes(255, 0, 0));
    EXPECT_EQ(sourceMade, 1);
    source->texture->GetPixel(0, 0);
    EXPECT_EQ(sourceMade, 2);
}

TEST_F(SpriteSilhouetteTest, MadePicturesAreRemadeAfterTheirPixelsAreLetGo) {
    auto source = Source();
    EXPECT_EQ(source->texture->GetPixel(1, 1), Color::FromBytes(255, 0, 0));
    source->texture->ReleaseDecodedPixels();
    EXPECT_EQ(source->texture->GetPixel(1, 1), Color::FromBytes(255, 0, 0));
    EXPECT_EQ(sourceMade, 2);
}

}  // namespace

// A halo fades with the picture it surrounds, from its own alpha, and comes back with it.
TEST_F(SpriteSilhouetteTest, AHaloFadesWithItsPicture) {
    GameObject* knife = GameObject::Create("Knife");
    auto* picture = knife->AddComponent<SpriteRenderer>();
    picture->sprite = Source();
    GameObject* glow = GameObject::Create("Halo", knife->transform());
    auto* haloPicture = glow->AddComponent<SpriteRenderer>();
    haloPicture->color = {1, 0.9f, 0.8f, 0.6f};
    glow->AddComponent<SpriteHalo>()->source = picture;
    for (float alpha : {1.0f, 0.5f, 0.0f, 1.0f}) {
        picture->color.a = alpha;
        engine->RunFrame();
        EXPECT_FLOAT_EQ(haloPicture->color.a, 0.6f * alpha) << "the picture at alpha " << alpha;
    }
    EXPECT_FLOAT_EQ(haloPicture->color.r, 1.0f) << "only its alpha follows";
}
