/*
 * Paints the sky and hills in the look of the current stage and blends from one look to the next.
 * The first Update that finds both the game manager and the progress store picks the opening look,
 * and FinishState later starts a blend towards the upcoming stage's. Both go through BlendTo,
 * which sets the two ends and the clock; Update then moves the clock and paints through Show. Show
 * also keeps the painted look in statics, so a later BandSky object can start from it.
 */
#include "game/fx/BandSky.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/UpcomingStage.h"

using knifeByFernhollow::StateManager;

BandSky::Look BandSky::lastShown;
bool BandSky::anyShown = false;

const bool BandSky::staticsRegistered = StaticState::Register([] {
    lastShown = {};
    anyShown = false;
});

BandSky::Look BandSky::LookFor(int stage, bool bossStage) const {
    if (bossStage) return boss;
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!game || bands.empty()) return {};
    const auto& rows = game->listNormalStateConfig;
    // The first row that serves the stage, as the game picks it; past the table, the last.
    size_t band = rows.empty() ? 0 : rows.size() - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (stage >= rows[i].MinState && stage <= rows[i].MaxState) {
            band = i;
            break;
        }
    }
    // With fewer looks than rows the index is held at the last look: row 4 with three looks gives
    // look 2.
    return bands[std::min(band, bands.size() - 1)];
}

void BandSky::OnEnable() { GameManagerKnife::GameStateChanged.Subscribe(this, &BandSky::OnGameStateChanged); }

void BandSky::OnDisable() { GameManagerKnife::GameStateChanged.Unsubscribe(this, &BandSky::OnGameStateChanged); }

void BandSky::OnGameStateChanged(GameState state) {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    const StateManager* progress = StateManager::Instance();
    if (state != GameState::FinishState || !game || !progress) return;
    const UpcomingStage next = UpcomingStage::After(progress->CurrentState(), game->IsBossState(), bossStages);
    BlendTo(LookFor(next.stage, next.boss), closeDelay);
}

void BandSky::BlendTo(const Look& look, float delay) {
    // When nothing has been shown yet both ends are the same look, so the first sky appears
    // without a blend.
    from = anyShown ? lastShown : look;
    to = look;
    // A negative age is the wait: a delay of 1.5 starts the clock at -1.5, and Update paints
    // nothing new until it reaches 0.
    age = -delay;
}

// The game manager prepares its stage in its Start; this runs after every Start of the frame.
void BandSky::Update() {
    if (!chosen) {
        const GameManagerKnife* game = GameManagerKnife::Instance();
        const StateManager* progress = StateManager::Instance();
        if (!game || !progress) return;
        chosen = true;
        BlendTo(LookFor(std::max(1, progress->CurrentState()), game->IsBossState()), 0);
    }
    age += Time::deltaTime();
    if (age < 0) return;
    const float t = blendTime > 0 ? Mathf::Clamp01(age / blendTime) : 1.0f;
    Show(t < 1 ? Look{Color::Lerp(from.sky, to.sky, t), Color::Lerp(from.hills, to.hills, t)} : to);
}

void BandSky::Show(const Look& look) {
    if (sky) sky->color = look.sky;
    if (hills) hills->color = look.hills;
    lastShown = look;
    anyShown = true;
}
