/*
 * Checks each frame which loop the board calls for and touches the music source only when its clip
 * is a different one.
 */
#include "content/StageMusic.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioSourcesScript.h"
#include "game/flow/GameManagerKnife.h"

void StageMusic::Update() {
    const AudioSourcesScript* sources = AudioSourcesScript::audioSourcesInstance.get();
    AudioSource* music = sources ? sources->MusicSource() : nullptr;
    const GameManagerKnife* manager = GameManagerKnife::Instance();
    if (!music || !manager || !stageLoop) return;
    // Without a bossLoop, boss stages keep stageLoop.
    const std::shared_ptr<AudioClip>& wanted = manager->IsBossState() && bossLoop ? bossLoop : stageLoop;
    if (music->clip == wanted) return;
    // Asked before the swap, about the old clip.
    const bool playing = music->isPlaying();
    music->clip = wanted;
    if (playing) music->Play();
}
