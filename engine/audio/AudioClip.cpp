#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/platform/AssetError.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Resampling to kMixFrequency multiplies the frames by the rate ratio, so a tiny rate in a
// damaged header would turn a few kilobytes into gigabytes; 1000 Hz bounds that at 44x.
constexpr uint32_t kMinFrequency = 1000;
constexpr uint32_t kMaxFrequency = 384000;

struct WavFormat {
    uint16_t encoding = 0;  // kFormatPcm or kFormatFloat
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path, "cannot open the sound file (missing or unreadable)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AssetError(path, "reading the sound file failed");
    return bytes;
}

WavFormat ParseFormat(const std::string& path, const uint8_t* p, uint32_t size) {
    if (size < 16) throw AssetError(path, "damaged WAV: the format chunk is too short");
    WavFormat f;
    f.encoding = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.frequency = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.encoding == kFormatExtensible) {
        // The real encoding is the first two bytes of the sub-format GUID.
        if (size < 26) throw AssetError(path, "damaged WAV: the extended format chunk is too short");
        f.encoding = ReadU16(p + 24);
    }
    bool pcm = f.encoding == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24);
    bool floating = f.encoding == kFormatFloat && f.bits == 32;
    if (!pcm && !floating)
        throw AssetError(path, "unsupported WAV encoding (format " + std::to_string(f.encoding) + ", " +
                                   std::to_string(f.bits) + " bits); use 8, 16 or 24-bit PCM or 32-bit float");
    if (f.channels != 1 && f.channels != 2)
        throw AssetError(path, "unsupported WAV: " + std::to_string(f.channels) + " channels (mono or stereo only)");
    if (f.frequency < kMinFrequency || f.frequency > kMaxFrequency)
        throw AssetError(path, "damaged WAV: sample rate " + std::to_string(f.frequency) + " Hz (" +
                                   std::to_string(kMinFrequency) + " to " + std::to_string(kMaxFrequency) +
                                   " Hz are taken)");
    if (f.blockAlign != f.channels * f.bits / 8)
        throw AssetError(path, "damaged WAV: block size does not match the format");
    return f;
}

float DecodeSample(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8;
            return v / 8388608.0f;
        }
        default: {
            uint32_t raw = ReadU32(p);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw AssetError(path, "not a WAV file (no RIFF/WAVE header)");
    std::optional<WavFormat> format;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = ReadU32(chunk + 4);
        if (size > bytes.size() - at - 8) throw AssetError(path, "damaged WAV: a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = ParseFormat(path, chunk + 8, size);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) throw AssetError(path, "damaged WAV: sample data before the format chunk");
            size_t frames = size / format->blockAlign;  // a partial last frame is ignored
            if (frames == 0) throw AssetError(path, "the WAV file holds no samples");
            std::vector<float> samples(frames * format->channels);
            const uint8_t* p = chunk + 8;
            for (float& s : samples) {
                s = DecodeSample(p, *format);
                p += format->bits / 8;
            }
            return AudioClip::FromSamples(std::filesystem::path(path).stem().string(), samples.data(), frames,
                                          format->channels, static_cast<int>(format->frequency));
        }
        at += 8 + size + (size & 1u);  // chunks are padded to an even size
    }
    throw AssetError(path, format ? "damaged WAV: no sample data" : "damaged WAV: no format chunk");
}

// Stereo at the mixer's rate, by linear interpolation between neighbouring source frames.
std::vector<float> ToMixFormat(const float* in, size_t frames, int channels, int frequency) {
    double step = static_cast<double>(frequency) / AudioClip::kMixFrequency;
    auto outFrames = static_cast<size_t>(std::llround(frames / step));
    outFrames = std::max<size_t>(outFrames, 1);
    std::vector<float> out(outFrames * AudioClip::kMixChannels);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = i * step;
        auto first = std::min(static_cast<size_t>(position), frames - 1);
        size_t second = std::min(first + 1, frames - 1);
        auto weight = static_cast<float>(position - first);
        for (int c = 0; c < AudioClip::kMixChannels; ++c) {
            int from = channels == 1 ? 0 : c;
            float a = in[first * channels + from];
            float b = in[second * channels + from];
            out[i * AudioClip::kMixChannels + c] = a + (b - a) * weight;
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) { return DecodeWav(path, ReadWholeFile(path)); }

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, const float* interleaved, size_t frames,
                                                  int channels, int frequency) {
    if (!interleaved || frames == 0) throw std::invalid_argument("audio clip '" + name + "' has no samples");
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip '" + name + "' must be mono or stereo");
    if (frequency <= 0) throw std::invalid_argument("audio clip '" + name + "' needs a positive sample rate");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = frames;
    clip->channels = channels;
    clip->frequency = frequency;
    clip->length = static_cast<float>(static_cast<double>(frames) / frequency);
    clip->mixSamples = ToMixFormat(interleaved, frames, channels, frequency);
    return clip;
}
