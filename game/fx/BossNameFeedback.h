#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class Text;

// A boss enters: its own name under the game's banner (which reads "BOSS FIGHT"), gone when the
// boss breaks, before the stage's own banner takes the sky.
class BossNameFeedback : public Behaviour {
public:
    Ref<Text> label;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBossEntered(std::string bossName);
    void OnGameStateChanged(GameState state);
};
