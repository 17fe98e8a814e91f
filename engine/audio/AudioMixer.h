#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayRecord.h"
#include "engine/audio/PlayVariation.h"

class AudioSource;

// Mixes the voices of every audio source into interleaved stereo float at
// AudioClip::kMixFrequency. Every source has at most one main voice (Play: the source's clip,
// may loop, can pause) and any number of one-shot voices (PlayOneShot: never loop, never pause,
// may play at another rate: between two samples of the clip it takes the straight line).
// All members lock one mutex, so the device's audio thread may call Mix() while the main
// thread starts and stops voices. Sources are identified by address only; the mixer never
// dereferences them.
class AudioMixer {
public:
    // The record keeps at most this many plays (the oldest are dropped), so long runs stay small.
    static constexpr size_t kRecordLimit = 65536;

    // --- main thread
    // Starts the main voice from the beginning (replacing a running or paused one).
    void Play(const AudioSource* source, std::shared_ptr<const AudioClip> clip, double gameTime);
    // Adds an overlapping one-shot voice at `volumeScale` (negative or NaN counts as 0), varied
    // by `variation` (a pitch outside kMinPitch..kMaxPitch is clamped into it).
    void PlayOneShot(const AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                     double gameTime, PlayVariation variation = {});
    void Pause(const AudioSource* source);    // main voice only
    void UnPause(const AudioSource* source);  // main voice only
    void Stop(const AudioSource* source);     // every voice of the source
    // The source's current volume (0 when muted) and loop flag, applied from the next mixed frame.
    void SetSourceState(const AudioSource* source, float gain, bool loop);
    // Stops the source's voices and forgets its state (the source was disabled or destroyed).
    void Forget(const AudioSource* source);
    // Drops voices that have played to their end (their clips are released on this thread).
    void ReleaseFinished();

    bool IsPlaying(const AudioSource* source) const;  // main voice running, or a one-shot sounding
    double Time(const AudioSource* source) const;     // main voice position in seconds; 0 when none
    size_t VoiceCount() const;                        // voices still sounding, all sources

    std::vector<PlayRecord> Record() const;
    void ClearRecord();

    // --- any thread (the device's audio thread)
    // Adds every voice into `out` (frames x 2 floats, overwritten) and advances them.
    // The sum passes a soft limiter: below kLimiterKnee it is exact, above it bends towards
    // +-1 and never passes it, so loud overlaps never wrap or crackle.
    void Mix(float* out, size_t frames);
    // Advances every voice by `frames` without producing sound (the silent device).
    void Advance(size_t frames);

    static constexpr float kLimiterKnee = 0.75f;
    // Playback rates a one-shot may take: two octaves down to two up.
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;
    static float Limit(float sample);

private:
    struct Voice {
        const AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in the clip's frames; whole numbers while the rate is 1
        double rate = 1;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        bool finished = false;
        std::shared_ptr<VorbisStream> stream{};  // a streamed clip's decoding position, opened when first mixed
    };
    struct SourceState {
        float gain = 1;
        bool loop = false;
    };

    void Step(float* out, size_t frames);
    void MixVoice(Voice& voice, const SourceState& state, float* out, size_t frames) const;
    static void MixAtRate(Voice& voice, float scale, float* out, size_t frames);
    static void AdvanceVoice(Voice& voice, bool loop, size_t frames);
    Voice* MainVoice(const AudioSource* source);
    const Voice* MainVoice(const AudioSource* source) const;
    void AddRecord(PlayRecord entry);

    mutable std::mutex lock;
    std::vector<Voice> voices;
    std::unordered_map<const AudioSource*, SourceState> sources;
    std::deque<PlayRecord> record;
};
