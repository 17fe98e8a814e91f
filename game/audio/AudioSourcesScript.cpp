/*
 * Applies the sound switches to two audio sources and stores each choice as text. Awake settles
 * which instance stays and starts a short routine that reads the stored music switch, updates the
 * panel, and plays the music unless muted. The control methods set the sources and write the store
 * in one step.
 */
#include "game/audio/AudioSourcesScript.h"

#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/audio/SoundsSetting.h"

Ref<AudioSourcesScript> AudioSourcesScript::audioSourcesInstance;

// Empties the static reference when static state is reset, so no instance is carried over.
const bool AudioSourcesScript::staticsRegistered = StaticState::Register([] { audioSourcesInstance = nullptr; });

bool AudioSourcesScript::IsStoredMuted(const std::string& key) { return PlayerPrefs::GetString(key, "") == "True"; }

void AudioSourcesScript::StoreMuteText(const char* key, bool muted) {
    PlayerPrefs::SetString(key, muted ? "True" : "False");
}

void AudioSourcesScript::Awake() {
    Object::DontDestroyOnLoad(gameObject());
    if (!audioSourcesInstance) audioSourcesInstance = this;
    else Object::Destroy(gameObject());
    // A duplicate starts it too; it is gone before the first wait ends.
    StopRoutine("CheckSoundIsOnOff");
    // Started under a name so that StopRoutine can find it.
    StartRoutine(CheckSoundIsOnOff(), "CheckSoundIsOnOff");
}

Routine AudioSourcesScript::CheckSoundIsOnOff() {
    co_await WaitForSeconds{0.01f};
    bool muted = IsStoredMuted(MUSIC_VOLUME_KEY);
    // Without a settings panel in the scene there are no faces to show; the sound still follows.
    if (SoundsSetting* settings = SoundsSetting::instance.get()) settings->ShowMusicFaces(!muted);
    // Also writes the switch back, so a key that was absent holds "False" after the first start.
    controllMusicVolume(muted);
    if (!muted) RestartMusic();
}

void AudioSourcesScript::controllMusicVolume(bool value) {
    // A missing source skips the muting, but the choice is still stored.
    if (AudioSource* music = MusicSource()) music->mute = value;
    StoreMuteText(MUSIC_VOLUME_KEY, value);
}

void AudioSourcesScript::controllButtonVolume(bool value) {
    if (AudioSource* click = ClickSource()) click->mute = value;
    StoreMuteText(BUTTON_VOLUME_KEY, value);
}

void AudioSourcesScript::controllAllSounds_Volume(bool value) {
    if (AudioSource* music = MusicSource()) music->mute = value;
    if (AudioSource* click = ClickSource()) click->mute = value;
    // Writes its own key alone; the stored music and button switches keep their values.
    StoreMuteText(ALL_SOUNDS_VOLUME_KEY, value);
}

void AudioSourcesScript::ClickToPlayBtn() {
    if (AudioSource* click = ClickSource()) click->Play();
}

void AudioSourcesScript::RestartMusic() {
    if (AudioSource* music = MusicSource()) music->Play();
}

AudioSource* AudioSourcesScript::MusicSource() const { return SourceAt(0); }

AudioSource* AudioSourcesScript::ClickSource() const { return SourceAt(1); }

AudioSource* AudioSourcesScript::SourceAt(size_t index) const {
    // Roles go by position among the object's audio sources, so reordering them swaps music and
    // click.
    std::vector<AudioSource*> sources = gameObject()->GetComponents<AudioSource>();
    return index < sources.size() ? sources[index] : nullptr;
}
