#include "game/fx/BossNameFeedback.h"

#include "engine/ui/Text.h"
#include "game/fx/GameMoments.h"

void BossNameFeedback::OnEnable() { GameMoments::BossEntered.Subscribe(this, &BossNameFeedback::OnBossEntered); }

void BossNameFeedback::OnDisable() { GameMoments::BossEntered.Unsubscribe(this, &BossNameFeedback::OnBossEntered); }

void BossNameFeedback::OnBossEntered(std::string bossName) {
    if (label) label->text = std::move(bossName);
}
