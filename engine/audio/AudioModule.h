#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/PlayRecord.h"
#include "engine/core/EngineModule.h"

class AudioSource;

// Where the mixed sound goes.
enum class AudioOutput {
    Device,  // the system's audio device; falls back to Silent with one warning if none opens
    Silent,  // no device: voices advance by the game's frame time (headless runs, --mute, tests)
};

// Owns the mixer and its output. With a device, SDL's audio thread pulls mixed frames; with
// the silent device, Present() advances every voice by the frame's deltaTime, so positions,
// isPlaying and the record behave the same either way. Add it to the engine before any scene
// with audio sources is built.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioOutput output = AudioOutput::Silent);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // True when a real device is open (false for Silent and after a failed open).
    bool HasDevice() const;
    AudioMixer& Mixer() { return *mixer; }

    // Plays started since the start (or the last ClearRecord), oldest first.
    std::vector<PlayRecord> Record() const { return mixer->Record(); }
    void ClearRecord() { mixer->ClearRecord(); }

    // Called by AudioSource on enable and disable.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    // End of the frame: hands the sources' fields to the mixer, drops finished voices and, on
    // the silent device, advances the voices by this frame's time.
    void Present() override;
    void Quitting() override;

private:
    void AdvanceSilently();

    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioDevice> device;  // null on the silent device
    std::vector<AudioSource*> sources;
    double pendingFrames = 0;  // fraction of a frame carried to the next advance
};
