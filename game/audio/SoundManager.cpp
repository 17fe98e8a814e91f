/*
 * Plays effects and music through one shared audio source and keeps the mute and music switches in
 * the preferences. Awake keeps the first instance, and Start applies the stored mute. Effects run
 * as routines that count overlapping plays in the Sound entry, while music moves between playing,
 * paused and stopped, which decides what pausing, resuming and toggling do.
 */
#include "game/audio/SoundManager.h"

#include "engine/platform/PlayerPrefs.h"

namespace knifeByFernhollow {

Ref<SoundManager> SoundManager::instance;
SoundManager::OnMuteStatusChanged SoundManager::MuteStatusChanged;
SoundManager::OnMusicStatusChanged SoundManager::MusicStatusChanged;

// Clears the handlers along with the instance, so listeners from before the reset are not called
// again.
const bool SoundManager::staticsRegistered = StaticState::Register([] {
    instance = nullptr;
    MuteStatusChanged.Clear();
    MusicStatusChanged.Clear();
});

void SoundManager::Awake() {
    if (instance) {
        // The service already runs (a reload brought a second one): keep the first.
        Object::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    // The audio source is this component's required companion.
    if (!GetComponent<AudioSource>()) gameObject()->AddComponent<AudioSource>();
    Object::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    // A duplicate removed in Awake passes through here too and must not clear the first instance.
    if (instance.get() == this) instance = nullptr;
}

void SoundManager::Start() { SetMute(IsMuted()); }

AudioSource* SoundManager::Source() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    return audioSource.get();
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    StartRoutine(CRPlaySound(&sound, autoScaleVolume, maxVolumeScale), "CRPlaySound");
}

// Keeps a pointer to the entry across the wait, because the count must drop on the very entry it
// was raised on.
Routine SoundManager::CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale) {
    // An entry without a clip has nothing to play and nothing to time its count by.
    if (!sound->clip || sound->simultaneousPlayCount >= maxSimultaneousPlays) co_return;
    sound->simultaneousPlayCount++;
    float volumeScale = maxVolumeScale;
    // The count already includes this play: the first gets the full volume, the third overlapping
    // one a third of it.
    if (autoScaleVolume) volumeScale = maxVolumeScale / static_cast<float>(sound->simultaneousPlayCount);
    if (AudioSource* source = Source()) source->PlayOneShot(sound->clip, volumeScale);
    // A clip of 2 seconds holds its place in the count for 1.4 seconds.
    co_await WaitForSeconds{0.7f * sound->clip->length};
    sound->simultaneousPlayCount--;
}

void SoundManager::PlayMusic(const Sound& music, bool loop) {
    // With music off the request is dropped, not remembered: clip and state stay as they were.
    if (IsMusicOff()) return;
    AudioSource* source = Source();
    if (!source) return;
    source->clip = music.clip;
    source->loop = loop;
    source->Play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    // Pausing stopped music does nothing, so a later resume can't start it.
    if (musicState != PlayingState::Playing) return;
    if (AudioSource* source = Source()) source->Pause();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    if (AudioSource* source = Source()) source->UnPause();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (AudioSource* source = Source()) source->Stop();
    musicState = PlayingState::Stopped;
}

// With nothing stored, sound is unmuted and music is on.
bool SoundManager::IsMuted() const { return PlayerPrefs::GetInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }

bool SoundManager::IsMusicOff() const { return PlayerPrefs::GetInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF; }

void SoundManager::ToggleMute() {
    bool wasMuted = IsMuted();
    PlayerPrefs::SetInt(MUTE_PREF_KEY, wasMuted ? UN_MUTED : MUTED);
    // The preference is stored before the handlers run, so one that asks IsMuted gets the new
    // value; the source itself changes after them.
    MuteStatusChanged.Invoke(!wasMuted);
    SetMute(!wasMuted);
}

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        PlayerPrefs::SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        // Continues music that was paused; stopped music stays silent until PlayMusic is called.
        if (musicState == PlayingState::Paused) ResumeMusic();
        MusicStatusChanged.Invoke(true);
    } else {
        PlayerPrefs::SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) PauseMusic();
        MusicStatusChanged.Invoke(false);
    }
}

void SoundManager::SetMute(bool isMuted) {
    // Effects and music share this source, so mute silences both.
    if (AudioSource* source = Source()) source->mute = isMuted;
}

}  // namespace knifeByFernhollow
