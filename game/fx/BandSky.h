#pragma once
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/flow/GameState.h"

class SpriteRenderer;

// The sky of the stage in play: the look of its band (the row of the normal table that serves
// its number) or, on a boss stage, the boss sky. A won stage's sky turns to the next stage's
// while the curtain closes over it (from `closeDelay` after the break, over `blendTime`), so
// the next load opens on its own sky. A load that opens on a sky other than the last one shown
// (a restart, a return home) blends in from the last over `blendTime`: nothing ever jumps.
class BandSky : public Behaviour {
public:
    struct Look {
        Color sky = Color::white();
        Color hills = Color::white();
    };

    Ref<SpriteRenderer> sky;
    Ref<SpriteRenderer> hills;
    std::vector<Look> bands;  // one per row of the normal table, in its order
    Look boss;
    std::set<int> bossStages;  // the boss table's stage numbers
    float closeDelay = 1.5f;
    float blendTime = 1.0f;

    // The look of stage `stage` by the game manager's tables (band looks past the last one
    // repeat the last).
    Look LookFor(int stage, bool bossStage) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);
    void BlendTo(const Look& look, float delay);
    void Show(const Look& look);

    bool chosen = false;
    Look from, to;
    float age = 0;  // seconds into the blend; below 0 while it waits

    static Look lastShown;
    static bool anyShown;
    static const bool staticsRegistered;
};
