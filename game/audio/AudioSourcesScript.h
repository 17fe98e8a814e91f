#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

// The settings panel's sound switches: owns the music source (the first audio source on its
// object) and the click source (the second), and keeps three on/off switches as the texts
// "True" (muted) and "False" in the preference store. The first instance survives scene loads;
// a later one removes its own object at the end of the frame.
class AudioSourcesScript : public Behaviour {
public:
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr const char* BUTTON_VOLUME_KEY = "ButtonVolume";
    static constexpr const char* ALL_SOUNDS_VOLUME_KEY = "AllSoundsVolume";

    // The single live component; null before the first one is created.
    static Ref<AudioSourcesScript> audioSourcesInstance;

    // True only when the stored text is exactly "True"; an absent key or any other text is on.
    static bool IsStoredMuted(const std::string& key);

    void controllMusicVolume(bool value);
    void controllButtonVolume(bool value);
    void controllAllSounds_Volume(bool value);
    void ClickToPlayBtn();
    // Starts the music source's clip again from its beginning.
    void RestartMusic();

    // Null when the object carries fewer audio sources than the role needs.
    AudioSource* MusicSource() const;
    AudioSource* ClickSource() const;

    void Awake() override;

private:
    // Applies the stored music switch shortly after creation, once the settings panel exists.
    Routine CheckSoundIsOnOff();
    AudioSource* SourceAt(size_t index) const;
    static void StoreMuteText(const char* key, bool muted);

    static const bool staticsRegistered;
};
