#include <map>
#include <string>

#include "GameScenario.h"
#include "content/RunTally.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/fx/StageWonFeedback.h"

// The measurements the build makes of the art, against the pictures the game really loads.
class PictureFactsScenarioTest : public GameScenario {
protected:
    // Alpha-weighted mean of every pixel, world units from the picture's centre.
    static Vector2 MeasuredOffset(const Sprite& sprite) {
        const Texture& texture = *sprite.texture;
        // Doubles, because float sums over so many small terms would drift by more than the tight
        // tolerance the offsets are compared with.
        double weight = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x) {
                const float a = texture.GetPixel(x, y).a;
                weight += a;
                // The half moves the sample to the pixel's centre: in a picture 4 wide, x = 0
                // gives -1.5 and x = 3 gives 1.5, so even coverage averages to 0.
                sumX += a * (x + 0.5 - texture.width() / 2.0);
                // Row 0 counts as the top, so the sign is turned to make up positive: 4 high, y =
                // 0 gives 2 - 0 - 0.5 = 1.5.
                sumY += a * (texture.height() / 2.0 - y - 0.5);
            }
        texture.ReleaseDecodedPixels();
        // A fully transparent picture has no weight to divide by and counts as centred.
        if (weight <= 0) return {0, 0};
        return {static_cast<float>(sumX / weight / sprite.pixelsPerUnit),
                static_cast<float>(sumY / weight / sprite.pixelsPerUnit)};
    }
};

TEST_F(PictureFactsScenarioTest, EveryPieceSitsAtItsCoverageCentre) {
    SceneContext context(RealSceneData(), "real scene data");
    constexpr float tenthOfAPixelAt1x = 0.1f / 120.0f;
    int pieces = 0;
    for (const NormalStateConfig& row : RealSceneData().normalStates)
        for (const std::string& piece : row.BrokenPiece_normal) {
            SCOPED_TRACE(piece);
            const Vector2 measured = MeasuredOffset(*context.Picture(piece));
            const Vector2 offset = context.PieceOffset(piece);
            EXPECT_NEAR(offset.x, measured.x, tenthOfAPixelAt1x);
            EXPECT_NEAR(offset.y, measured.y, tenthOfAPixelAt1x);
            ++pieces;
        }
    // Without this, tables that name no pieces would pass with nothing compared.
    EXPECT_GT(pieces, 0);
}

TEST_F(PictureFactsScenarioTest, EveryTargetAndBossKnowsItsOwnColour) {
    SceneContext context(RealSceneData(), "real scene data");
    const auto colours = context.StatePictureColours();
    EXPECT_EQ(colours.size(), RealSceneData().normalStates.size() + RealSceneData().bossStates.size());
    for (const auto& [sprite, colour] : colours) {
        SCOPED_TRACE(sprite->name);
        const Color decoded = SpriteSilhouette::AverageColor(sprite);
        // Measured on the densest copy; the screen may load a plainer one, on which the coarse
        // sample of a mean colour meets other pixels: a shade apart, not another colour.
        constexpr float aShade = 0.02f;
        EXPECT_NEAR(colour.r, decoded.r, aShade);
        EXPECT_NEAR(colour.g, decoded.g, aShade);
        EXPECT_NEAR(colour.b, decoded.b, aShade);
        EXPECT_EQ(colour.a, 1.0f);
    }
}

// A broken target scatters crumbs in its own measured colour, not the white of an unknown one.
TEST_F(PictureFactsScenarioTest, ABrokenTargetCrumblesInItsOwnColour) {
    SceneContext context(RealSceneData(), "real scene data");
    std::map<std::string, Color> colourByName;
    for (const auto& [sprite, colour] : context.StatePictureColours()) colourByName[sprite->name] = colour;
    std::string shown;
    for (int frame = 0; frame < 2400 && game->tally().stages() == 0; ++frame) {
        for (StageWonFeedback* feedback : Engine::Current().FindObjectsOfType<StageWonFeedback>())
            if (feedback->targetPicture->sprite) shown = feedback->targetPicture->sprite->name;
        game->RunFrames(1);
    }
    ASSERT_EQ(game->tally().stages(), 1) << "the run breaks its first target";
    ASSERT_TRUE(colourByName.count(shown)) << shown;
    const StageWonFeedback& feedback = *Engine::Current().FindObjectsOfType<StageWonFeedback>().front();
    const Color expected = Color::Lerp(colourByName[shown], Color::white(), 0.2f);
    EXPECT_NEAR(feedback.crumbs->startColor.r, expected.r, 1e-4f);
    EXPECT_NEAR(feedback.crumbs->startColor.g, expected.g, 1e-4f);
    EXPECT_NEAR(feedback.crumbs->startColor.b, expected.b, 1e-4f);
}
