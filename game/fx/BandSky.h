#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class SpriteRenderer;

// The sky of the stage this load of the scene prepared: the look of its band (the row of the
// normal table that serves its number) or, on a boss stage, the boss sky. A new look is only
// ever chosen as a scene loads, under the closed curtain; it blends in from the look the last
// load showed over `blendTime`, so nothing that shows through the board's opening jumps.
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
    float blendTime = 1.0f;

    // The look of stage `stage` by the game manager's tables (band looks past the last one
    // repeat the last).
    Look LookFor(int stage, bool bossStage) const;

    void Update() override;

private:
    void Show(const Look& look);

    bool chosen = false;
    Look from, to;
    float age = 0;

    static Look lastShown;
    static bool anyShown;
    static const bool staticsRegistered;
};
