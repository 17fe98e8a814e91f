/*
 * Listens for the gift while enabled. The event shows the amount and the moment and sets where the
 * wallet's count starts and how fast it climbs; Update then carries the count on each frame.
 */
#include "game/fx/GiftFeedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/FloatingLabels.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/economy/CoinManager.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::CoinManager;

void GiftFeedback::OnEnable() { GameMoments::GiftPaid.Subscribe(this, &GiftFeedback::OnGiftPaid); }

void GiftFeedback::OnDisable() { GameMoments::GiftPaid.Unsubscribe(this, &GiftFeedback::OnGiftPaid); }

void GiftFeedback::OnGiftPaid(int coins) {
    if (amountLabel) amountLabel->ShowAt("+" + std::to_string(coins), amountPlace, amountColor);
    if (!moment) return;
    moment->SetActive(true);
    for (TweenEvents* part : moment->GetComponentsInChildren<TweenEvents>()) part->Play(FeedbackTweens::show);
    // The apples are paid for as they fly; the wallet starts from the balance before them.
    if (const CoinManager* coinsHeld = CoinManager::Instance()) shown = static_cast<float>(coinsHeld->Coins());
    // With the default countTime of 1.4, a gift of 70 coins climbs at 50 coins per second.
    pace = static_cast<float>(coins) / countTime;
    CountIn();
}

void GiftFeedback::Update() { CountIn(); }

void GiftFeedback::CountIn() {
    const CoinManager* coinsHeld = CoinManager::Instance();
    // Until the first gift shown is below 0, and the wallet's text is left alone.
    if (!wallet || !coinsHeld || shown < 0) return;
    const auto balance = static_cast<float>(coinsHeld->Coins());
    // The live balance is the ceiling: a count that catches up with the coins paid so far waits
    // there and goes on as more arrive.
    shown = std::min(balance, shown + pace * Time::deltaTime());
    wallet->text = std::to_string(static_cast<int>(shown));
}
