/*
 * Follows three stage breaks and compares the sprite that sweeps in during each with the sprite of
 * the board the next stage starts on. Both are compared by sprite name, read from the live scene.
 * The run starts from a saved stage 4, so that one of the three next stages is a boss's.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/TargetController.h"
#include "tests/scenarios/GameScenario.h"

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

// The picture sweeping in, or "" while none is.
std::string Sweeping() {
    // An object of this name without a sprite counts as no sweep.
    for (SpriteRenderer* picture : Engine::Current().FindObjectsOfType<SpriteRenderer>())
        if (picture->gameObject()->name == "Next target" && picture->sprite) return picture->sprite->name;
    return "";
}

std::string Board() {
    auto targets = Engine::Current().FindObjectsOfType<TargetController>();
    if (targets.empty()) return "";
    const auto& sprite = targets.front()->GetComponent<SpriteRenderer>()->sprite;
    return sprite ? sprite->name : "";
}
}  // namespace

// While the curtain closes after a break, the next stage's target sweeps in: the board the next
// stage opens on, a boss's included.
class NextTargetSweepScenario : public GameScenario {};

TEST_F(NextTargetSweepScenario, TheBoardSweepingInIsTheOneTheNextStageOpensOn) {
    game.reset();
    std::ofstream(folder / "prefs.json") << R"({"STATE_SAVED_POINT": 4})";
    NewRun();
    int bosses = 0;
    for (int sweep = 0; sweep < 3; ++sweep) {
        ASSERT_TRUE(game->RunUntil([] { return Manager() && Manager()->GameState() == GameState::FinishState; }, 6000));
        // The reload makes a new manager, so a changed instance ID marks the end of the break.
        const uint64_t finished = Manager()->GetInstanceID();
        std::string seen;
        while (Manager() && Manager()->GetInstanceID() == finished) {
            // Keeps the last name seen, since the sweeping picture may be gone by the time the
            // loop ends.
            if (!Sweeping().empty()) seen = Sweeping();
            game->RunFrames(1);
        }
        // The board is read once play has begun, when the new stage's target is in place.
        ASSERT_TRUE(game->RunUntil([] { return Manager() && Manager()->GameState() == GameState::Playing; }, 600));
        bosses += Manager()->IsBossState() ? 1 : 0;
        EXPECT_FALSE(seen.empty()) << "break " << sweep;
        EXPECT_EQ(seen, Board()) << "break " << sweep;
    }
    EXPECT_EQ(bosses, 1) << "the sweeps include a boss's and the stage after it";
}
