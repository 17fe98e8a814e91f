/*
 * On FinishState it lands the impact that fits the win, scatters crumbs and, for a boss, copies
 * the target's picture into a separate renderer. Update then ages that copy, and afterimageAge is
 * both its clock and the sign that one is showing. The copy needs the target's sprite and pose
 * only at the moment of the win.
 */
#include "game/fx/StageWonFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManagerKnife.h"

void StageWonFeedback::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &StageWonFeedback::OnGameStateChanged);
}

void StageWonFeedback::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &StageWonFeedback::OnGameStateChanged);
}

void StageWonFeedback::OnGameStateChanged(GameState state) {
    if (state != GameState::FinishState) return;
    const bool boss = GameManagerKnife::Instance()->IsBossState();
    (boss ? bossDefeated : stageClear).Land();
    ScatterCrumbs();
    if (boss) StartAfterimage();
}

// Crumbs of whatever broke: a light and a dark shade of the target picture's own colour.
void StageWonFeedback::ScatterCrumbs() {
    if (!crumbs || !targetPicture) return;
    const auto known = pictureColours.find(targetPicture->sprite);
    // A picture not in the map gives white crumbs shading to grey: 35% towards black leaves 0.65
    // in each channel.
    const Color average = known != pictureColours.end() ? known->second : Color::white();
    crumbs->startColor = Color::Lerp(average, Color::white(), 0.2f);
    crumbs->endColor = Color::Lerp(average, Color::black(), 0.35f);
    // Set after the Lerp, which would otherwise leave its own alpha in the end colour.
    crumbs->endColor.a = 0;
    crumbs->PlayAt(targetPicture->transform()->position());
}

void StageWonFeedback::StartAfterimage() {
    if (!bossAfterimage || !targetPicture || !targetPicture->sprite) return;
    Transform* from = targetPicture->transform();
    Transform* ghost = bossAfterimage->transform();
    bossAfterimage->sprite = targetPicture->sprite;
    ghost->SetPosition(from->position());
    ghost->SetRotation(from->rotation());
    // The world scale is taken here but set as a local scale later, so the sizes match only while
    // the ghost's parents are unscaled.
    afterimageScale = from->lossyScale();
    afterimageAge = 0;
    bossAfterimage->gameObject()->SetActive(true);
    // Placed at age 0 at once, so its first frame has full opacity and the target's size, not what
    // the last fade left.
    PlaceAfterimage();
}

void StageWonFeedback::Update() {
    if (afterimageAge < 0) return;
    afterimageAge += Time::deltaTime();
    PlaceAfterimage();
}

void StageWonFeedback::PlaceAfterimage() {
    // If the renderer is gone the clock is stopped too, so Update does not come back here.
    if (!bossAfterimage) {
        afterimageAge = -1;
        return;
    }
    // Clamped so that a long frame ends exactly at full growth and zero alpha.
    const float t = Mathf::Clamp01(afterimageAge / afterimageTime);
    // Growth is quick at first and then slows: with the defaults, 0.15 s gives t = 0.5 and a scale
    // of 1 + 0.35 * 0.75 = 1.2625, while alpha falls evenly to 0.5.
    const float grow = 1 + afterimageGrowth * (1 - (1 - t) * (1 - t));
    bossAfterimage->transform()->SetLocalScale(afterimageScale * grow);
    bossAfterimage->color.a = 1 - t;
    if (t < 1) return;
    afterimageAge = -1;
    bossAfterimage->gameObject()->SetActive(false);
}
