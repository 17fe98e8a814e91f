/*
 * Each frame looks for the last knife in hand or in flight. On finding it, Update saves its tint
 * and its counter icon once, then Mark recolours and scales them from the beat. When there is
 * none, or on disable, Unmark restores both.
 */
#include "game/fx/LastKnifeFeedback.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/DynamicKnifeController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/ComfortSettings.h"

namespace {
// The last knife, from the moment it is in hand until it lands.
DynamicKnifeController* LastKnifeInPlay() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    if (!game || game->GameState() != GameState::Playing || game->knifeCount > 1) return nullptr;
    DynamicKnifeController* knife = game->currentDynamicKnifeControl.get();
    if (!knife || !knife->gameObject()->activeInHierarchy()) return nullptr;
    const auto phase = knife->phase();
    // The count is 1 while the last knife is held and 0 once it flies. A knife flying with the
    // count at 1 still leaves one to throw, so it does not qualify.
    const bool inPlay = (phase == DynamicKnifeController::Phase::Held && game->knifeCount == 1) ||
                        (phase == DynamicKnifeController::Phase::Flying && game->knifeCount == 0);
    return inPlay ? knife : nullptr;
}
}  // namespace

void LastKnifeFeedback::Update() {
    DynamicKnifeController* last = LastKnifeInPlay();
    if (!last) {
        Unmark();
        return;
    }
    // Done only when the marking starts: the tint must be saved before Mark changes it, or the
    // glow would be put back as the knife's own colour.
    if (!knife) {
        knife = last->GetComponent<SpriteRenderer>();
        if (knife) knifeTint = knife->color;
        const GameManagerKnife* game = GameManagerKnife::Instance();
        const int icons = game->knifeCountUI ? game->knifeCountUI->childCount() : 0;
        // The counter greys the thrown knives from its first icon on: the last is the last icon.
        if (icons > 0) icon = game->knifeCountUI->GetChild(icons - 1);
        age = 0;
    }
    age += Time::deltaTime();
    // Starts at 0; at 2 beats per second it peaks at 0.25 s and is back at 0.5 s.
    const float beat = 0.5f - 0.5f * std::cos(age * beatsPerSecond * 2 * Mathf::PI);
    Mark(ComfortSettings::ReducedMotion() ? 1 : beat);
}

void LastKnifeFeedback::OnDisable() { Unmark(); }

void LastKnifeFeedback::Mark(float strength) {
    if (knife) knife->color = Color::Lerp(knifeTint, glow, strength);
    const float scale = 1 + (iconSwell - 1) * strength;
    if (icon) icon->SetLocalScale({scale, scale, 1});
}

void LastKnifeFeedback::Unmark() {
    if (knife) knife->color = knifeTint;
    if (icon) icon->SetLocalScale({1, 1, 1});
    // With both cleared, repeated calls change nothing and the next last knife is captured anew.
    knife = nullptr;
    icon = nullptr;
}
