/*
 * Keeps the music button's face and the sound itself in step: waking picks the face from the
 * stored mute switch, and a press reads the visible face to decide which way to flip both.
 */
#include "game/audio/SoundsSetting.h"

#include "game/audio/AudioSourcesScript.h"

Ref<SoundsSetting> SoundsSetting::instance;

const bool SoundsSetting::staticsRegistered = StaticState::Register([] { instance = nullptr; });

void SoundsSetting::Awake() {
    instance = this;
    CheckSoundIsOnOff();
}

void SoundsSetting::CheckSoundIsOnOff() {
    ShowMusicFaces(!AudioSourcesScript::IsStoredMuted(AudioSourcesScript::MUSIC_VOLUME_KEY));
}

void SoundsSetting::ShowMusicFaces(bool musicOn) {
    if (MusicOn) MusicOn->SetActive(musicOn);
    if (MusicOff) MusicOff->SetActive(!musicOn);
}

void SoundsSetting::ControlMusic_Volume() {
    AudioSourcesScript* sources = AudioSourcesScript::audioSourcesInstance.get();
    // The visible face is the state tested here, so a press while neither face is active changes
    // nothing.
    if (MusicOn && MusicOn->activeSelf()) {
        ShowMusicFaces(false);
        if (sources) sources->controllMusicVolume(true);
    } else if (MusicOff && MusicOff->activeSelf()) {
        ShowMusicFaces(true);
        if (!sources) return;
        sources->controllMusicVolume(false);
        // Muting left the music running silently; on again means from the top.
        sources->RestartMusic();
    }
}
