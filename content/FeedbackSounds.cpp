/*
 * Listens to the stuck-knife and game-state events while enabled and answers them with one-shot
 * clips. Both handlers ask the game manager for the details and go through Play, which brings the
 * source's mute up to date first.
 */
#include "content/FeedbackSounds.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::SoundManager;

void FeedbackSounds::OnEnable() {
    GameMoments::KnifeStuck.Subscribe(this, &FeedbackSounds::OnKnifeStuck);
    GameManagerKnife::GameStateChanged.Subscribe(this, &FeedbackSounds::OnGameStateChanged);
    FollowMute();
}

// Mirrors the subscriptions of OnEnable pair by pair, so a disabled component gets neither event.
void FeedbackSounds::OnDisable() {
    GameMoments::KnifeStuck.Unsubscribe(this, &FeedbackSounds::OnKnifeStuck);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &FeedbackSounds::OnGameStateChanged);
}

void FeedbackSounds::Update() { FollowMute(); }

// The knife that just stuck brings up the stage's last one.
void FeedbackSounds::OnKnifeStuck(Vector2) {
    const GameManagerKnife* manager = GameManagerKnife::Instance();
    if (manager && manager->knifeCount == 1) Play(lastKnife);
}

void FeedbackSounds::OnGameStateChanged(GameState state) {
    const GameManagerKnife* manager = GameManagerKnife::Instance();
    if (!manager) return;
    // The flag is set with the first boss entrance and not cleared in this class, so later changes
    // to Playing stay quiet.
    if (state == GameState::Playing && manager->IsBossState() && !bossAnnounced) {
        bossAnnounced = true;
        Play(bossEntrance);
    } else if (state == GameState::FinishState) {
        Play(manager->IsBossState() ? bossDefeat : stageClear);
    }
}

void FeedbackSounds::Play(const std::shared_ptr<AudioClip>& clip) {
    // The mute switch may have changed since the last Update, so it is read again before the clip
    // starts.
    FollowMute();
    if (auto* source = GetComponent<AudioSource>(); source && clip) source->PlayOneShot(clip, volumeScale);
}

// Mute is read when a sound starts and every frame, so switching it silences a sound in progress.
void FeedbackSounds::FollowMute() {
    SoundManager* sounds = SoundManager::Instance();
    if (auto* source = GetComponent<AudioSource>(); source && sounds) source->mute = sounds->IsMuted();
}
