/*
 * Counts the apples paid during the stage and, when a normal stage is won, flies that many coin
 * pictures to the counter. FinishState starts the clock at 0; Update then derives each coin's
 * progress from that one clock, and Place shows, moves or hides its picture.
 */
#include "game/fx/CoinFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenEvents.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GameMoments.h"

void CoinFlight::OnEnable() {
    GameMoments::ApplePaid.Subscribe(this, &CoinFlight::OnApplePaid);
    GameManagerKnife::GameStateChanged.Subscribe(this, &CoinFlight::OnGameStateChanged);
}

void CoinFlight::OnDisable() {
    GameMoments::ApplePaid.Unsubscribe(this, &CoinFlight::OnApplePaid);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &CoinFlight::OnGameStateChanged);
}

void CoinFlight::OnApplePaid(Vector2, Vector2) { ++coinsThisStage; }

void CoinFlight::OnGameStateChanged(GameState state) {
    if (state != GameState::FinishState || GameManagerKnife::Instance()->IsBossState() || coinsThisStage == 0) return;
    age = 0;
    landed = 0;
}

void CoinFlight::Update() {
    if (age < 0 || !from || !to) return;
    age += Time::deltaTime();
    const size_t flying = std::min(coins.size(), static_cast<size_t>(coinsThisStage));
    for (size_t coin = 0; coin < flying; ++coin) {
        // Coin 2 leaves at 0.9 + 2 * 0.12 = 1.14 seconds and lands at 1.59; before its turn t is
        // negative.
        const float t = (age - startAfter - stagger * static_cast<float>(coin)) / flightTime;
        // Coins land in index order, so an index below `landed` has already been counted and must
        // not pulse the counter again. An unset picture still counts once its time is up, or the
        // flight would never end.
        if (Place(coin, t) || t < 1 || coin < landed) continue;
        ++landed;
        if (counterPulse) counterPulse->Play(FeedbackTweens::show);
    }
    if (landed >= flying) age = -1;
}

// Shows the coin `t` of the way along its path (0..1); false while it is not in the air.
bool CoinFlight::Place(size_t coin, float t) {
    RectTransform* picture = coins[coin].get();
    if (!picture) return false;
    const bool flying = t >= 0 && t < 1;
    picture->gameObject()->SetActive(flying);
    if (!flying) return false;
    const auto* holder = static_cast<const RectTransform*>(picture->transform()->parent());
    const Vector2 start = holder->CanvasToLocal(from->LocalToCanvas({0, 0}));
    const Vector2 end = holder->CanvasToLocal(to->LocalToCanvas({0, 0}));
    // Smoothstep: the coin starts and arrives slowly and is exactly half way at t = 0.5.
    const float eased = t * t * (3 - 2 * t);
    const Vector2 along = start + (end - start) * eased;
    // 4t(1-t) is 0 at both ends and 1 at half way, so the bow reaches the full `arc` there and
    // leaves the end points alone.
    picture->SetAnchoredPosition({along.x, along.y + arc * 4 * t * (1 - t)});
    return true;
}
