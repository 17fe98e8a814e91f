/*
 * Gives the feedback events their storage and registers one callback that clears all of them, so
 * an event added here needs its own line in it.
 */
#include "game/fx/GameMoments.h"

#include "engine/core/StaticState.h"

Event<Vector2> GameMoments::KnifeStuck;
Event<Vector2> GameMoments::KnifeBounced;
Event<Vector2, Vector2> GameMoments::ApplePaid;
Event<int> GameMoments::GiftPaid;
Event<std::string> GameMoments::BossEntered;

const bool GameMoments::staticsRegistered = StaticState::Register([] {
    KnifeStuck.Clear();
    KnifeBounced.Clear();
    ApplePaid.Clear();
    GiftPaid.Clear();
    BossEntered.Clear();
});
