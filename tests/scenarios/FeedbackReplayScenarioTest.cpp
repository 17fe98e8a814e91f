#include <gtest/gtest.h>

#include "content/FallBackFade.h"
#include "content/RunTally.h"
#include "engine/fx/CameraShake.h"
#include "game/board/TargetController.h"
#include "game/fx/AppleFeedback.h"
#include "game/fx/AttemptOverFeedback.h"
#include "game/fx/BossNameFeedback.h"
#include "game/fx/BounceFeedback.h"
#include "game/fx/BreakConfetti.h"
#include "game/fx/GiftFeedback.h"
#include "game/fx/KnifeEdgeFade.h"
#include "game/fx/LeavingHomeFeedback.h"
#include "game/fx/StageArrivingFeedback.h"
#include "game/fx/StageResultBanner.h"
#include "game/fx/StageWonFeedback.h"
#include "game/fx/StickFeedback.h"
#include "game/fx/ThrowHint.h"
#include "tests/scenarios/GameScenario.h"

namespace {
struct Outcome {
    int stages, bosses, throws, fails, coins;
    float targetTurn;
};

template <typename... Pieces>
void Silence() {
    (..., [] {
        for (Pieces* piece : Engine::Current().FindObjectsOfType<Pieces>()) piece->SetEnabled(false);
    }());
}

// The feedback of every scene switched off as soon as the scene is there.
void SilenceFeedback() {
    Silence<StickFeedback, BounceFeedback, AppleFeedback, StageWonFeedback, StageResultBanner, AttemptOverFeedback,
            GiftFeedback, LeavingHomeFeedback, StageArrivingFeedback, BossNameFeedback, CameraShake, ThrowHint,
            FallBackFade, BreakConfetti, KnifeEdgeFade>();
}
}  // namespace

// Shakes, flashes, crumbs and labels only watch: a run plays out the same to the frame with
// them as without them (they draw no number from the game's random generator).
class FeedbackReplayScenario : public GameScenario {
protected:
    // Each run on a fresh data folder of its own, as a first start.
    Outcome Play(bool withFeedback) {
        game.reset();
        std::filesystem::remove_all(folder);
        NewRun();
        for (int frame = 0; frame < 2400; ++frame) {
            if (!withFeedback) SilenceFeedback();
            game->RunFrames(1);
        }
        const RunTally& tally = game->tally();
        auto targets = Engine::Current().FindObjectsOfType<TargetController>();
        const float turn = targets.empty() ? -1 : targets.front()->transform()->eulerAngles().z;
        return {tally.stages(), tally.bosses(), tally.throws(), tally.fails(), tally.coinsWon(), turn};
    }
};

TEST_F(FeedbackReplayScenario, ARunPlaysTheSameWithAndWithoutFeedback) {
    const Outcome with = Play(true);
    const Outcome without = Play(false);
    ASSERT_GT(with.stages, 3) << "the run reaches past a few stage breaks";
    EXPECT_EQ(with.stages, without.stages);
    EXPECT_EQ(with.bosses, without.bosses);
    EXPECT_EQ(with.throws, without.throws);
    EXPECT_EQ(with.fails, without.fails);
    EXPECT_EQ(with.coins, without.coins);
    EXPECT_EQ(with.targetTurn, without.targetTurn);
}
