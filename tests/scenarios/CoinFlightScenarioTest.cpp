#include <gtest/gtest.h>

#include <set>

#include "content/RunTally.h"
#include "engine/ui/RectTransform.h"
#include "game/fx/GameMoments.h"
#include "tests/scenarios/GameScenario.h"

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

// Notes every coin in the air now.
void NoteCoinsInTheAir(std::set<uint64_t>& seen) {
    for (RectTransform* element : Engine::Current().FindObjectsOfType<RectTransform>())
        if (element->gameObject()->name == "Coin" && element->parent() &&
            element->parent()->gameObject()->name == "Coin flight")
            seen.insert(element->GetInstanceID());
}
}  // namespace

// After a normal stage's break its coins fly to the counter, as many as its apples paid; a
// stage without apples paid, or a boss's (its counter is hidden), sends none.
class CoinFlightScenario : public GameScenario {};

TEST_F(CoinFlightScenario, AsManyCoinsFlyAsTheStagePaid) {
    int paid = 0;
    const auto token = GameMoments::ApplePaid.Subscribe([&](Vector2, Vector2) { ++paid; });
    int breaksWithCoins = 0;
    for (int frame = 0; frame < 20000 && game->tally().stages() < 12; ++frame) {
        game->RunFrames(1);
        if (!Manager() || Manager()->GameState() != GameState::FinishState) continue;
        const bool boss = Manager()->IsBossState();
        const uint64_t finished = Manager()->GetInstanceID();
        std::set<uint64_t> flown;
        while (Manager() && Manager()->GetInstanceID() == finished) {
            NoteCoinsInTheAir(flown);
            game->RunFrames(1);
        }
        const int expected = boss ? 0 : std::min(paid, 6);
        breaksWithCoins += expected > 0 ? 1 : 0;
        EXPECT_EQ(static_cast<int>(flown.size()), expected) << "stage " << game->tally().stages();
        paid = 0;
    }
    GameMoments::ApplePaid.Unsubscribe(token);
    EXPECT_GT(breaksWithCoins, 0) << "the run pays for an apple";
}
