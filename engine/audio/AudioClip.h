#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A sound held in memory, ready for the mixer: the samples are converted once, at load, to the
// mixer's format (interleaved stereo float at AudioClip::kMixFrequency). `samples`, `channels`
// and `frequency` describe the source file; `length` is its duration in seconds. Clips are
// immutable after creation and shared (shared_ptr) between sources and the mixer's voices.
class AudioClip {
public:
    static constexpr int kMixFrequency = 44100;
    static constexpr int kMixChannels = 2;

    // Loads a WAV file: PCM 8, 16 or 24 bit, or 32-bit float; mono or stereo; 1000 to 384000 Hz.
    // Throws AssetError (engine/platform/AssetError.h) naming the file when it is missing,
    // damaged or in a format not listed above.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip from samples in [-1, 1], interleaved when `channels` is 2 (mono or stereo only).
    // `frames` counts samples per channel. Throws std::invalid_argument on a bad layout.
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, const float* interleaved, size_t frames,
                                                  int channels, int frequency);

    std::string name;
    float length = 0;    // seconds
    size_t samples = 0;  // per channel, at `frequency`
    int channels = 0;
    int frequency = 0;

    // Stereo frames at kMixFrequency (what the mixer plays).
    size_t MixFrames() const { return mixSamples.size() / kMixChannels; }
    const float* MixData() const { return mixSamples.data(); }

private:
    std::vector<float> mixSamples;
};
