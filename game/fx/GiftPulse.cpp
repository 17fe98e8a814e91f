/*
 * Shows the glow only while a gift can be claimed, and drives both its scale and its alpha from
 * one phase that runs from 0 to 1.
 */
#include "game/fx/GiftPulse.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/economy/DailyRewardManager.h"
#include "game/fx/ComfortSettings.h"

using knifeByFernhollow::DailyRewardManager;

void GiftPulse::LateUpdate() {
    if (!glow) return;
    DailyRewardManager* gifts = DailyRewardManager::Instance();
    const bool due = gifts && gifts->CanRewardNow();
    glow->gameObject()->SetActive(due);
    if (!due) {
        // The next glow then starts at the beginning of a breath.
        phase = 0;
        return;
    }
    phase = std::fmod(phase + Time::deltaTime() / period, 1.0f);
    // 0 at the start of a breath, 1 at its fullest.
    const float breath = ComfortSettings::ReducedMotion() ? 0.5f : 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    const float scale = 1 + growth * breath;
    glow->transform()->SetLocalScale({scale, scale, 1});
    // Fades as it grows, from 0.9 down to 0.3; reduced motion holds 0.6, at a scale of 1.09 by
    // default.
    glow->color.a = 0.9f - 0.6f * breath;
}
