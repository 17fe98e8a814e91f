/*
 * Runs the game for 900 frames on two screen shapes and compares the alpha of each active knife's
 * sprite with its place against the bottom of the camera's view. A knife wholly below that edge
 * must have alpha 0 and one wholly above it alpha 1. The screen size comes from the test parameter
 * and is set before the base set-up runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/DynamicKnifeController.h"
#include "tests/scenarios/GameScenario.h"

namespace {
struct Shape {
    const char* name;
    Vector2 size;
};
}  // namespace

// Knives come and go at the bottom of the design area: one wholly below it is not seen (on a
// tall screen that is still inside the frame), one wholly above it is seen in full.
class KnifeEdgeFadeScenario : public GameScenario, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        screen.size = GetParam().size;
        GameScenario::SetUp();
    }
};

TEST_P(KnifeEdgeFadeScenario, AKnifeIsSeenOnlyAboveTheDesignAreasBottom) {
    int below = 0;
    int above = 0;
    for (int frame = 0; frame < 900; ++frame) {
        game->RunFrames(1);
        const GameManagerKnife* manager = GameManagerKnife::Instance();
        const Camera* camera = Camera::main();
        if (!manager || !camera) continue;
        // Viewport y 0 is the bottom of the camera's view. It is read again in each frame, so a
        // camera that moves or changes size is followed.
        const float edge = camera->ViewportToWorldPoint({0.5f, 0, 0}).y;
        for (const Ref<DynamicKnifeController>& knife : manager->listDynamicKnifeControl) {
            if (!knife || !knife->gameObject()->activeInHierarchy()) continue;
            const auto* picture = knife->GetComponent<SpriteRenderer>();
            // Half the drawn height: a sprite 2 units tall at scale 0.5 reaches 0.5 units up and
            // down from its position.
            const float reach = picture->sprite->worldSize().y * picture->transform()->lossyScale().y / 2;
            const float y = picture->transform()->position().y;
            // A knife that straddles the edge meets neither condition, so its alpha is left open.
            if (y + reach < edge) {
                ++below;
                EXPECT_EQ(picture->color.a, 0) << "frame " << frame << ": a knife below the design area shows";
            } else if (y - reach > edge) {
                ++above;
                EXPECT_EQ(picture->color.a, 1) << "frame " << frame << ": a knife above the design area is faded";
            }
        }
    }
    // Without these two counts the test would also pass if no knife had ever been on one of the
    // sides.
    EXPECT_GT(below, 0) << "knives were brought up from below the design area";
    EXPECT_GT(above, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KnifeEdgeFadeScenario,
                         ::testing::Values(Shape{"Tall", {1080, 2400}}, Shape{"Design", {540, 960}}),
                         [](const auto& shape) { return std::string(shape.param.name); });
