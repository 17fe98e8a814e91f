#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound held in memory, ready for the mixer: the samples are converted once, at load, to the
// mixer's format (16-bit at AudioClip::kMixFrequency, interleaved, keeping the file's one or two
// channels: the mixer plays a mono clip on both sides). `samples`, `channels` and `frequency`
// describe the source file; `length` is its duration in seconds. Clips are immutable after
// creation and shared (shared_ptr) between sources and the mixer's voices.
class AudioClip {
public:
    static constexpr int kMixFrequency = 44100;
    static constexpr int kMixChannels = 2;  // what the mixer puts out
    static constexpr double kMaxSeconds = 600;

    // Loads an Ogg Vorbis file (decoded at once, in full), or a WAV file: PCM 8, 16 or 24 bit, or
    // 32-bit float. Mono or stereo; 1000 to 384000 Hz; at most kMaxSeconds long. Throws
    // AssetError (engine/platform/AssetError.h) naming the file when it is missing, damaged or in
    // a format not listed above.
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

    // Frames at kMixFrequency (what the mixer plays), `channels` samples each.
    size_t MixFrames() const { return channels > 0 ? mixSamples.size() / channels : 0; }
    const int16_t* MixData() const { return mixSamples.data(); }
    // One mixed sample in [-1, 1]: side 0 left, 1 right (a mono clip gives the same on both).
    float MixSample(size_t frame, int side) const {
        return mixSamples[frame * channels + (channels == 2 ? side : 0)] / 32767.0f;
    }

private:
    static std::shared_ptr<AudioClip> Make(const std::string& name, size_t frames, int channels, int frequency,
                                           std::vector<int16_t> mix);

    std::vector<int16_t> mixSamples;
};
