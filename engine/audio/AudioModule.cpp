#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

AudioModule::AudioModule(AudioOutput output) : mixer(std::make_unique<AudioMixer>()) {
    if (output != AudioOutput::Device) return;
    std::string error;
    device = AudioDevice::Open(*mixer, error);
    if (!device) Log::Warning("no audio device available (" + error + "); the game runs without sound");
}

// The device goes first: its thread must stop pulling before the mixer disappears.
AudioModule::~AudioModule() { device.reset(); }

bool AudioModule::HasDevice() const { return device != nullptr; }

void AudioModule::Register(AudioSource* source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
    mixer->SetSourceState(source, source->MixGain(), source->loop);
}

void AudioModule::Unregister(AudioSource* source) {
    std::erase(sources, source);
    mixer->Forget(source);
}

void AudioModule::Present() {
    for (AudioSource* source : sources) mixer->SetSourceState(source, source->MixGain(), source->loop);
    if (!device) AdvanceSilently();
    mixer->ReleaseFinished();
}

void AudioModule::Quitting() { device.reset(); }

// Whole frames only; the remainder waits for the next frame so that long runs do not drift.
void AudioModule::AdvanceSilently() {
    pendingFrames += static_cast<double>(Time::deltaTime()) * AudioClip::kMixFrequency;
    double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    if (whole > 0) mixer->Advance(static_cast<size_t>(whole));
}
