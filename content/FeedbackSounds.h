#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class AudioClip;
class AudioSource;

// The sounds of moments the game's own sound entries leave out: the last knife coming up, a
// stage cleared, a boss entering and a boss beaten. It only listens (the stuck knife and the
// game state) and plays on an audio source of its own, so the sound service's overlap limits
// and volumes stay as they are; it follows the service's mute switch. Every clip may be unset.
class FeedbackSounds : public Behaviour {
public:
    std::shared_ptr<AudioClip> lastKnife, stageClear, bossEntrance, bossDefeat;
    float volumeScale = 1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnKnifeStuck(Vector2 at);
    void OnGameStateChanged(GameState state);
    void Play(const std::shared_ptr<AudioClip>& clip);
    void FollowMute();

    bool bossAnnounced = false;  // once per board: a continue returns to Playing too
};
