/*
 * Ties a component's time in use to its registration with the audio module and forwards its calls
 * to the mixer, with its own address as the key. `module` is non-null exactly while registered:
 * Connect sets it, Disconnect clears it, and the pause, stop and query calls do nothing or report
 * silence without it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

// `module` is deliberately not copied: the mixer knows only the original's address, so the copy
// must register for itself.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      playOnAwake(other.playOnAwake),
      oneShotVariation(other.oneShotVariation) {}

// Leaves no voice or state under an address that a later source might reuse.
AudioSource::~AudioSource() { Disconnect(); }

void AudioSource::OnEnable() {
    Connect();
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Disconnect(); }

float AudioSource::MixGain() const {
    if (mute || !std::isfinite(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

// Play calls may come before this source's own OnEnable (from a sibling's Awake), so they
// connect on demand rather than rely on the enable order.
AudioModule* AudioSource::Connect() {
    if (module) return module;
    if (!isActiveAndEnabled() || !Engine::Exists()) return nullptr;
    module = Engine::Current().GetModule<AudioModule>();
    if (module) module->Register(this);
    return module;
}

void AudioSource::Disconnect() {
    // Makes a second call harmless, as when OnDisable has already run before the destructor.
    if (!module) return;
    module->Unregister(this);
    module = nullptr;
}

void AudioSource::Play() {
    AudioModule* m = Connect();
    if (!m || !clip) return;
    clip->Prepare();  // on this thread, not the mixer's
    // Sent before the play starts, so the audio thread cannot mix the new voice with an old gain
    // or loop flag.
    m->Mixer().SetSourceState(this, MixGain(), loop);
    m->Mixer().Play(this, clip, Time::timeAsDouble());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    AudioModule* m = Connect();
    if (!m || !oneShotClip) return;
    oneShotClip->Prepare();  // on this thread, not the mixer's
    m->Mixer().SetSourceState(this, MixGain(), loop);
    // Asked before the clip is moved away, and outside the mixer's lock, so the callback may
    // itself call the mixer.
    const PlayVariation variation = oneShotVariation ? oneShotVariation(*oneShotClip) : PlayVariation{};
    m->Mixer().PlayOneShot(this, std::move(oneShotClip), volumeScale, Time::timeAsDouble(), variation);
}

void AudioSource::Pause() {
    if (module) module->Mixer().Pause(this);
}

void AudioSource::UnPause() {
    if (module) module->Mixer().UnPause(this);
}

void AudioSource::Stop() {
    if (module) module->Mixer().Stop(this);
}

bool AudioSource::isPlaying() const { return module && module->Mixer().IsPlaying(this); }

float AudioSource::time() const { return module ? static_cast<float>(module->Mixer().Time(this)) : 0.0f; }
