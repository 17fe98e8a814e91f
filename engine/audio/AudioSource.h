#pragma once
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayVariation.h"
#include "engine/core/Behaviour.h"

class AudioModule;

// Plays clips through the running engine's AudioModule. While active and enabled the source is
// registered with the module; disabling or destroying it stops all of its voices.
// - Play() starts `clip` from the beginning (looping when `loop`); Pause()/UnPause() hold and
//   continue that main play; time() is its position in seconds.
// - PlayOneShot() adds an overlapping play of any clip at a volume scale; it never loops and is
//   not held by Pause(), so effects on a source whose music is paused still sound.
// - `oneShotVariation`, when set, is asked as each one-shot starts how that play differs from
//   its clip (its pitch): repeated effects need not sound identical, and whoever plays them
//   need not know.
// - Stop() ends the main play and every one-shot.
// - `mute` silences everything the source plays while positions keep advancing; `volume`
//   (0..1) scales it all. Field changes reach the mixer at the end of each frame (and at once
//   on every Play call).
// Without an AudioModule in the engine, or while not active and enabled, play calls do nothing.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy starts silent and unregistered
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    bool playOnAwake = false;  // play `clip` each time the source is enabled
    std::function<PlayVariation(const AudioClip& oneShot)> oneShotVariation;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);

    // The main play is running (not paused), or a one-shot is still sounding.
    bool isPlaying() const;
    // Position of the main play in seconds (wraps when looping; held while paused; 0 when stopped).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

    // The mixer's view of the public fields: the gain (0 when muted) and the loop flag.
    float MixGain() const;

private:
    // Registers with the engine's audio module if active and enabled; the module or null.
    AudioModule* Connect();
    void Disconnect();

    AudioModule* module = nullptr;  // set while registered
};
