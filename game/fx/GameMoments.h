#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

// Moments of play that only the feedback (shakes, flashes, floating labels) listens to. The
// game's components raise them where the moment happens and are otherwise unchanged by them;
// nothing in the rules subscribes. Positions are world points.
class GameMoments {
public:
    // A thrown knife stuck in the target, at the knife's new position.
    static Event<Vector2> KnifeStuck;
    // A throw ended on a blocking object; the point is the knife's tip where it struck.
    static Event<Vector2> KnifeBounced;
    // A knife burst an apple on the rim, which paid one coin: the apple's position and its up
    // (pointing away from the target).
    static Event<Vector2, Vector2> ApplePaid;
    // The daily gift paid this many coins (the apples are on their way).
    static Event<int> GiftPaid;
    // A boss stage was made for the boss of this name (the banner itself reads "BOSS FIGHT").
    static Event<std::string> BossEntered;

private:
    static const bool staticsRegistered;
};
