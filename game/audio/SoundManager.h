#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "game/audio/PlayingState.h"
#include "game/audio/Sound.h"

namespace knifeByFernhollow {

// The run-long sound service: plays every effect as an overlapping one-shot on one audio source,
// caps the overlapping plays of one entry at 7 and lowers the volume of stacked plays, and owns
// the persisted mute and music switches. The first instance survives scene loads; a later one
// removes its own object at once.
class SoundManager : public Behaviour {
public:
    using OnMuteStatusChanged = Event<bool>;   // handler takes isMuted
    using OnMusicStatusChanged = Event<bool>;  // handler takes isOn

    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    // More plays of one entry than this begun within 0.7 clip lengths are dropped.
    static constexpr int maxSimultaneousPlays = 7;

    static SoundManager* Instance() { return instance.get(); }
    static OnMuteStatusChanged MuteStatusChanged;
    static OnMusicStatusChanged MusicStatusChanged;

    // Entries set by the scene.
    Sound background, button, throwKnife, hitTarget, hitCoin, finishState, bossExplode, gameOver, unlock, rewarded,
        tick;

    // The audio source on this object (cached; looked up again if the cached one is gone).
    AudioSource* Source();

    // Plays `sound` once, now, as a one-shot; its count drops again 0.7 clip lengths later.
    // `sound` must outlive that wait: pass one of this service's entries.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);

    void PlayMusic(const Sound& music, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    // Silences the source entirely: the music and every one-shot it is playing.
    void StopMusic();

    bool IsMuted() const;
    bool IsMusicOff() const;
    void ToggleMute();
    void ToggleMusic();

    // State of the music started with PlayMusic.
    PlayingState MusicState() const { return musicState; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale);
    void SetMute(bool isMuted);

    static Ref<SoundManager> instance;
    static const bool staticsRegistered;

    Ref<AudioSource> audioSource;
    PlayingState musicState = PlayingState::Stopped;
};

}  // namespace knifeByFernhollow
