/*
 * Turns sound files and raw samples into clips at the mixer's rate. Load chooses by the first four
 * bytes: a WAV is decoded and converted at once through FromSamples, while an Ogg Vorbis file is
 * only opened and measured. Such a clip either keeps its bytes and hands out streams, or decodes
 * them in Prepare, under a once_flag because const methods on several threads may ask together. A
 * problem found while loading throws AssetError; damage found later is logged and heard as
 * silence, since by then the game is running.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/RegularFile.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Resampling to kMixFrequency multiplies the frames by the rate ratio, so a tiny rate in a
// damaged header would turn a few kilobytes into gigabytes; 1000 Hz bounds that at 44x.
constexpr uint32_t kMinFrequency = 1000;
// This bound also keeps the rate within an int, to which DecodeWav and LoadVorbis cast it.
constexpr uint32_t kMaxFrequency = 384000;

struct WavFormat {
    uint16_t encoding = 0;  // kFormatPcm or kFormatFloat
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Put together byte by byte, so the file's little-endian order is read alike on any machine and at
// any alignment. The top byte is widened first because shifting it as an int would reach the sign
// bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

std::string ReadWholeFile(const std::string& path) {
    std::string problem;
    std::optional<std::string> bytes = RegularFile::Read(path, problem);
    if (!bytes) {
        std::error_code error;
        // The error_code overload does not throw, so the caller gets the AssetError below; a file
        // that does exist keeps the problem RegularFile reported.
        if (!std::filesystem::exists(path, error)) problem = "cannot open the sound file (missing or unreadable)";
        throw AssetError(path, problem);
    }
    return std::move(*bytes);
}

// Comes before CheckLength and any conversion, which count on a sensible rate and on one or two
// channels.
void CheckLayout(const std::string& path, const char* kind, unsigned channels, unsigned frequency) {
    if (channels != 1 && channels != 2)
        throw AssetError(path, std::string("unsupported ") + kind + ": " + std::to_string(channels) +
                                   " channels (mono or stereo only)");
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        throw AssetError(path, std::string("damaged ") + kind + ": sample rate " + std::to_string(frequency) + " Hz (" +
                                   std::to_string(kMinFrequency) + " to " + std::to_string(kMaxFrequency) +
                                   " Hz are taken)");
}

void CheckLength(const std::string& path, size_t frames, unsigned frequency) {
    // At 44100 Hz, 26,460,000 frames still pass and one more is refused. DecodeWav asks this
    // before it allocates the samples.
    if (frames > AudioClip::kMaxSeconds * frequency)
        throw AssetError(path, "the sound is longer than " + std::to_string(int(AudioClip::kMaxSeconds)) + " s");
}

WavFormat ParseFormat(const std::string& path, const uint8_t* p, uint32_t size) {
    // DecodeWav has already made sure the chunk lies inside the file, so checking its size is
    // enough for the reads below.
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
    CheckLayout(path, "WAV", f.channels, f.frequency);
    // Stereo 16-bit must give 2 * 16 / 8 = 4. With the channels and bits accepted above, this also
    // rules out a zero blockAlign, by which DecodeWav divides.
    if (f.blockAlign != f.channels * f.bits / 8)
        throw AssetError(path, "damaged WAV: block size does not match the format");
    return f;
}

float DecodeSample(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
        // 8-bit WAV samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            // The three bytes go to the top of 32 bits, so that shifting back by 8 carries the
            // sign down: 00 00 80 becomes -8388608, which is -1.0.
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8;
            return v / 8388608.0f;
        }
        default: {
            uint32_t raw = ReadU32(p);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // Infinity and NaN become silence; clamp alone would let a NaN through to the
            // conversion to 16 bits.
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
}

// Walks the chunks that follow the 12-byte header, steps over kinds it does not know and returns
// at the first data chunk, so whatever comes after that is not read.
std::shared_ptr<AudioClip> DecodeWav(const std::string& path, const std::string& file) {
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    const size_t size = file.size();
    if (size == 0) throw AssetError(path, "the sound file is empty");
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        throw AssetError(path, "not a sound file of a known kind (neither Ogg Vorbis nor WAV)");
    std::optional<WavFormat> format;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        uint32_t chunkSize = ReadU32(chunk + 4);
        // The loop condition keeps size - at - 8 from wrapping below zero, and comparing this way
        // round avoids a sum that could overflow.
        if (chunkSize > size - at - 8) throw AssetError(path, "damaged WAV: a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = ParseFormat(path, chunk + 8, chunkSize);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) throw AssetError(path, "damaged WAV: sample data before the format chunk");
            size_t frames = chunkSize / format->blockAlign;  // a partial last frame is ignored
            if (frames == 0) throw AssetError(path, "the WAV file holds no samples");
            CheckLength(path, frames, format->frequency);
            std::vector<float> samples(frames * format->channels);
            const uint8_t* p = chunk + 8;
            for (float& s : samples) {
                s = DecodeSample(p, *format);
                // One sample further, not one frame: blockAlign was found equal to channels * bits
                // / 8, so frames follow each other without gaps.
                p += format->bits / 8;
            }
            // The file name without its extension becomes the clip's name, which is the key
            // SoundVariation looks up.
            return AudioClip::FromSamples(std::filesystem::path(path).stem().string(), samples.data(), frames,
                                          format->channels, static_cast<int>(format->frequency));
        }
        // A 5-byte chunk takes 8 + 5 + 1 = 14 bytes. If the padding byte is missing at the end of
        // the file, `at` passes the size by one and the loop ends.
        at += 8 + chunkSize + (chunkSize & 1u);  // chunks are padded to an even size
    }
    throw AssetError(path, format ? "damaged WAV: no sample data" : "damaged WAV: no format chunk");
}

// Both directions use 32767, so values from -32767 to 32767 survive the trip through float in
// ToMixFormat; 0.5 becomes 16384.
int16_t ToPcm16(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
float FromPcm16(int16_t v) { return v / 32767.0f; }

// What ToMixFormat makes of `frames` at `frequency`, known before anything is decoded.
size_t MixFrameCount(size_t frames, int frequency) {
    if (frequency == AudioClip::kMixFrequency) return frames;
    const double step = static_cast<double>(frequency) / AudioClip::kMixFrequency;
    // 1000 frames at 22050 Hz have a step of 0.5 and make 2000. A single frame at 96000 Hz would
    // round to 0, so at least one is kept.
    return std::max<size_t>(static_cast<size_t>(std::llround(frames / step)), 1);
}

// 16-bit at the mixer's rate, by linear interpolation between neighbouring source frames.
template <class Sample>
std::vector<int16_t> ToMixFormat(const Sample* in, size_t frames, int channels, int frequency) {
    auto read = [&](size_t at) {
        if constexpr (std::is_same_v<Sample, int16_t>) return FromPcm16(in[at]);
        else return in[at];
    };
    // Needs at least one source frame, or `frames - 1` below would wrap; FromSamples and
    // LoadVorbis refuse empty sounds.
    const double step = static_cast<double>(frequency) / AudioClip::kMixFrequency;
    const size_t outFrames = MixFrameCount(frames, frequency);
    std::vector<int16_t> out(outFrames * channels);
    for (size_t i = 0; i < outFrames; ++i) {
        // Worked out from i instead of added up, so rounding errors do not build up over a long
        // sound. At 22050 Hz, i = 3 gives 1.5: halfway between source frames 1 and 2.
        double position = i * step;
        auto first = std::min(static_cast<size_t>(position), frames - 1);
        // On the last source frame both indexes are the same, so b - a is 0 and the frame is held
        // whatever the weight.
        size_t second = std::min(first + 1, frames - 1);
        auto weight = static_cast<float>(position - first);
        for (int c = 0; c < channels; ++c) {
            float a = read(first * channels + c), b = read(second * channels + c);
            out[i * channels + c] = ToPcm16(a + (b - a) * weight);
        }
    }
    return out;
}

bool IsOgg(const std::string& file) { return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0; }

bool Streams(size_t frames, unsigned frequency) {
    // The rate must match because only ToMixFormat resamples, and it needs the whole sound. At
    // 44100 Hz 352,800 frames are still decoded whole and one more streams; a clip at another rate
    // is decoded whole however long it is.
    return frequency == AudioClip::kMixFrequency && frames > AudioClip::kStreamSeconds * frequency;
}

// The whole sound at the file's rate, or nothing when the file is damaged past its headers: a
// bad packet, a hole in the data, or fewer samples than its last page claims.
std::optional<std::vector<int16_t>> DecodeWhole(VorbisStream& stream) {
    std::vector<int16_t> pcm(stream.frames() * static_cast<size_t>(stream.channels()));
    size_t done = 0;
    while (done < stream.frames()) {
        size_t got = 0;
        if (!stream.Decode(pcm.data() + done * stream.channels(), stream.frames() - done, got)) return std::nullopt;
        // Nothing more to read before the promised count means a cut file; without this check the
        // loop would not end.
        if (got == 0) return std::nullopt;
        done += got;
    }
    return pcm;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string file = ReadWholeFile(path);
    if (IsOgg(file)) return LoadVorbis(path, std::move(file));
    return DecodeWav(path, file);
}

// Only the headers and the length are read now (libvorbisfile finds the length on the last
// page); the samples wait for Prepare().
std::shared_ptr<AudioClip> AudioClip::LoadVorbis(const std::string& path, std::string file) {
    auto bytes = std::make_shared<const std::string>(std::move(file));
    std::string problem;
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, problem);
    if (!stream) throw AssetError(path, problem);
    // The rate is clamped while still a long, because narrowing first could wrap a wild value into
    // the accepted range. Both ends of the clamp, 0 and the maximum plus one, are still refused.
    CheckLayout(path, "Ogg Vorbis", static_cast<unsigned>(stream->channels()),
                static_cast<unsigned>(std::clamp<long>(stream->frequency(), 0, kMaxFrequency + 1)));
    const size_t frames = stream->frames();
    if (frames == 0) throw AssetError(path, "the Ogg Vorbis file holds no samples");
    CheckLength(path, frames, static_cast<unsigned>(stream->frequency()));
    const int frequency = static_cast<int>(stream->frequency());
    auto clip = Make(std::filesystem::path(path).stem().string(), frames, stream->channels(), frequency, {});
    // Make derived 0 frames from the empty mix, so the real count is set here. ToMixFormat uses
    // the same MixFrameCount, so the later decode gives this length.
    clip->mixFrames = MixFrameCount(frames, frequency);
    clip->streams = Streams(frames, static_cast<unsigned>(frequency));
    clip->path = path;
    // Until Prepare resets it, this pointer marks a clip that is not streamed as still to be
    // decoded.
    clip->compressed = std::move(bytes);
    return clip;
}

void AudioClip::Prepare() const {
    if (streams) {
        // The exchange lets one thread alone write the warning. It is tried only once damage has
        // shown; otherwise a clean first start would use the flag up.
        if (streamDamaged.load() && !damageNamed.exchange(true))
            Log::Warning(path + ": damaged Ogg Vorbis file (parts of it could not be decoded and played silent)");
        return;
    }
    // Other threads calling now wait until the decoding is done, so mixSamples is complete when
    // Prepare returns.
    std::call_once(decoding, [this] {
        // Clips made by FromSamples have no compressed bytes and are ready already.
        if (!compressed) return;
        DecodeVorbis();
        compressed.reset();
    });
}

void AudioClip::DecodeVorbis() const {
    std::string problem;
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(compressed, problem);
    std::optional<std::vector<int16_t>> pcm;
    if (stream) pcm = DecodeWhole(*stream);
    if (!pcm) {
        Log::Warning(path + ": damaged Ogg Vorbis file (" + (stream ? "its sound data cannot be decoded" : problem) +
                     "); the game goes on without this sound");
        // MixFrames() has given this length since loading, so the silence must fill it exactly.
        mixSamples.assign(mixFrames * static_cast<size_t>(channels), 0);
        return;
    }
    // DecodeWhole returns exactly the stream's frames, which at the mixer's rate equal mixFrames,
    // so the samples can be taken over as they are.
    if (frequency == kMixFrequency) mixSamples = std::move(*pcm);
    else mixSamples = ToMixFormat(pcm->data(), samples, channels, frequency);
}

const int16_t* AudioClip::MixData() const {
    if (streams) return nullptr;
    Prepare();
    // The samples are not changed after Prepare, so the pointer stays good as long as the clip
    // lives.
    return mixSamples.data();
}

float AudioClip::MixSample(size_t frame, int side) const {
    const int channel = channels == 2 ? side : 0;
    // `frame` must be below MixFrames(); it is not checked here.
    if (!streamed()) return FromPcm16(MixData()[frame * channels + channel]);
    // Starts at zero, so a stream that cannot be opened reads as silence.
    int16_t read[2] = {};
    if (auto stream = OpenStream()) stream->Read(frame, read, 1, channels);
    return FromPcm16(read[channel]);
}

std::shared_ptr<VorbisStream> AudioClip::OpenStream() const {
    if (!streams) return nullptr;
    std::string problem;
    std::shared_ptr<VorbisStream> stream = VorbisStream::Open(compressed, problem);
    // The stream is given the address of this clip's flag, so whoever holds the stream must keep
    // the clip alive too; Prepare reads the flag at the next start.
    if (stream) stream->WatchDamage(&streamDamaged);
    return stream;
}

std::shared_ptr<AudioClip> AudioClip::Make(const std::string& name, size_t frames, int channels, int frequency,
                                           std::vector<int16_t> mix) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = frames;
    clip->channels = channels;
    clip->frequency = frequency;
    // Divided as doubles because a clip may have more frames than the 16,777,216 up to which a
    // float holds each whole number.
    clip->length = static_cast<float>(static_cast<double>(frames) / frequency);
    clip->mixSamples = std::move(mix);
    // Counts on a channel count other than zero, which both callers check first.
    clip->mixFrames = clip->mixSamples.size() / static_cast<size_t>(channels);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, const float* interleaved, size_t frames,
                                                  int channels, int frequency) {
    // These checks must precede ToMixFormat, which reads the samples and relies on a first frame
    // and a positive rate.
    if (!interleaved || frames == 0) throw std::invalid_argument("audio clip '" + name + "' has no samples");
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip '" + name + "' must be mono or stereo");
    if (frequency <= 0) throw std::invalid_argument("audio clip '" + name + "' needs a positive sample rate");
    return Make(name, frames, channels, frequency, ToMixFormat(interleaved, frames, channels, frequency));
}
