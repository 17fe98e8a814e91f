#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A sound held in memory, ready for the mixer: the samples are converted once to the mixer's
// format (16-bit at AudioClip::kMixFrequency, interleaved, keeping the file's one or two
// channels: the mixer plays a mono clip on both sides). `samples`, `channels` and `frequency`
// describe the source file; `length` is its duration in seconds. An Ogg Vorbis sound is checked
// at load (headers, layout, length) but decoded only when first played, so start-up never waits
// for it; one longer than kStreamSeconds at the mixer's rate (the music) stays compressed and is
// decoded as it plays. Clips are shared (shared_ptr) between sources and the mixer's voices and
// never change what they sound like after their first play.
class VorbisStream;

class AudioClip {
public:
    static constexpr int kMixFrequency = 44100;
    static constexpr int kMixChannels = 2;  // what the mixer puts out
    static constexpr double kMaxSeconds = 600;
    static constexpr double kStreamSeconds = 8;

    // Loads an Ogg Vorbis file (decoded when first played), or a WAV file: PCM 8, 16 or 24 bit, or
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

    // Decodes a clip loaded compressed, once; later calls return at once. A sound whose damage
    // shows only now logs one warning naming its file and plays as silence of the same length,
    // so the game goes on without it. A streamed clip whose damage showed while it played is
    // named once, at its next start. Thread-safe; sources call it when they start a clip.
    void Prepare() const;

    // Frames at kMixFrequency (what the mixer plays), `channels` samples each; known from load on.
    size_t MixFrames() const { return mixFrames; }
    // The decoded frames (Prepare()d first); null for a streamed clip (see OpenStream).
    const int16_t* MixData() const;
    // One mixed sample in [-1, 1]: side 0 left, 1 right (a mono clip gives the same on both);
    // for a streamed clip it opens a decoder per call (fine for checks, not for mixing).
    float MixSample(size_t frame, int side) const;
    bool streamed() const { return streams; }
    // Engine-internal: a new decoding position in a streamed clip (null if it cannot be read).
    std::shared_ptr<VorbisStream> OpenStream() const;

private:
    static std::shared_ptr<AudioClip> Make(const std::string& name, size_t frames, int channels, int frequency,
                                           std::vector<int16_t> mix);
    static std::shared_ptr<AudioClip> LoadVorbis(const std::string& path, std::string file);
    void DecodeVorbis() const;

    size_t mixFrames = 0;
    bool streams = false;
    std::string path;  // named in the warning of a sound damaged past its headers
    // The Ogg Vorbis file: kept by a streamed clip, released by the others once decoded.
    mutable std::shared_ptr<const std::string> compressed;
    mutable std::vector<int16_t> mixSamples;
    mutable std::once_flag decoding;
    mutable std::atomic<bool> streamDamaged{false};  // set by the mixer's streams
    mutable std::atomic<bool> damageNamed{false};
};
