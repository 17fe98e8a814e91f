/*
 * Checks that sound files load into the form the mixer plays, and that damaged ones are refused
 * with an error naming the file. WAV files are generated with known samples, so the decoded values
 * can be worked out by hand; the Ogg tests use the game's built sounds. Short sounds are decoded
 * whole, while the long music is streamed, and the last test compares what the mixer plays with a
 * separate decoding of the same file.
 */
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/Assets.h"

namespace {

// 32 bits means floating point samples; the smaller sizes are integer PCM.
struct Layout {
    const char* label;
    int bits;
    int channels;
    int frequency;
};
// Shown by gtest when a case fails.
void PrintTo(const Layout& c, std::ostream* out) { *out << c.label; }

class AudioClipLoad : public testing::TestWithParam<Layout> {};

// Left 0.5, right -0.25 (mono: 0.5), one second long: checks decoding, channel order, mono
// spread to both sides and resampling to the mixer's rate.
TEST_P(AudioClipLoad, DecodesToMixerStereo) {
    const Layout& layout = GetParam();
    AudioTestFiles files;
    std::vector<float> samples;
    // One turn is one frame, and as many frames as the frequency make one second. Stereo samples
    // alternate left, right.
    for (int i = 0; i < layout.frequency; ++i) {
        samples.push_back(0.5f);
        if (layout.channels == 2) samples.push_back(-0.25f);
    }
    auto clip = AudioClip::Load(
        files.Wav(std::string(layout.label) + ".wav", layout.bits, layout.channels, layout.frequency, samples));

    EXPECT_EQ(clip->name, layout.label);
    EXPECT_EQ(clip->channels, layout.channels);
    EXPECT_EQ(clip->frequency, layout.frequency);
    // `samples` counts frames, not single values: the stereo case at 44100 Hz passes 88200 floats
    // and still expects 44100.
    EXPECT_EQ(clip->samples, static_cast<size_t>(layout.frequency));
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    // One second becomes the mixer's number of frames whatever the source rate: 8000 source frames
    // are stretched, 48000 are reduced.
    ASSERT_EQ(clip->MixFrames(), static_cast<size_t>(AudioClip::kMixFrequency));
    // One step of an 8-bit sample is 1/128, about 0.008, so the tolerance must be wider there; a
    // 16-bit step is about 0.00003.
    float tolerance = layout.bits == 8 ? 0.01f : 1e-4f;
    // The first and last frames are included because resampling has no neighbour to blend with
    // beyond the ends.
    for (size_t frame : {size_t{0}, clip->MixFrames() / 2, clip->MixFrames() - 1}) {
        EXPECT_NEAR(clip->MixSample(frame, 0), 0.5f, tolerance) << "frame " << frame;
        EXPECT_NEAR(clip->MixSample(frame, 1), layout.channels == 2 ? -0.25f : 0.5f, tolerance) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipLoad,
                         testing::Values(Layout{"pcm8_mono_22k", 8, 1, 22050}, Layout{"pcm8_stereo", 8, 2, 44100},
                                         Layout{"pcm16_mono", 16, 1, 44100}, Layout{"pcm16_stereo_48k", 16, 2, 48000},
                                         Layout{"pcm24_mono_8k", 24, 1, 8000}, Layout{"float_mono_32k", 32, 1, 32000},
                                         Layout{"float_stereo", 32, 2, 44100}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(AudioClipLoad, ResamplingInterpolatesBetweenFrames) {
    AudioTestFiles files;
    // A ramp at half the mixer's rate: every other mixed frame lies halfway between two source frames.
    auto clip = AudioClip::Load(files.Wav("ramp.wav", 32, 1, 22050, {0.0f, 0.5f, 1.0f, 0.5f}));
    ASSERT_EQ(clip->MixFrames(), 8u);
    // Mixed frame i lies at source position i / 2: frame 1 is halfway between 0 and 0.5, so 0.25.
    // Frame 7 lies at 3.5, past the last source frame, and holds that frame's 0.5.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(clip->MixSample(i, 0), expected[i], 1e-4f) << "frame " << i;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// `at` must lie inside the bytes, as the index isn't checked.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<uint8_t> ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioClipLoad, DamagedFilesNameTheFileAndTheFault) {
    AudioTestFiles files;
    // 100 mono frames of 16 bits are 200 bytes of data, 244 with the header. Cut at 100, the file
    // holds 56 of the 200 bytes its header promises.
    std::vector<uint8_t> good = ReadBack(files.Wav("good.wav", 16, 1, 44100, std::vector<float>(100, 0.1f)));
    // Offsets in the 44-byte header: 22 channels, 34 bits, 40 data size; the format chunk ends at 36.
    struct Case {
        // Numbers in the header are little-endian. The data size 200 fits in its lowest byte, so
        // one patch makes it 0; the rate 44100 fills two bytes, so both are patched to make 1.
        const char* file;
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {"empty.wav", {}, "the sound file is empty"},
        {"empty.ogg", {}, "the sound file is empty"},
        {"text.ogg", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a sound file of a known kind"},
        {"riff_only.wav", Cut(good, 12), "no format chunk"},
        {"no_data.wav", Cut(good, 36), "no sample data"},
        {"cut.wav", Cut(good, 100), "runs past the end"},
        {"three_channels.wav", Patched(good, 22, 3), "3 channels"},
        {"twelve_bits.wav", Patched(good, 34, 12), "unsupported WAV encoding"},
        {"silent.wav", Patched(Cut(good, 44), 40, 0), "no samples"},
        {"one_hertz.wav", Patched(Patched(good, 24, 1), 25, 0), "sample rate 1 Hz"},
    };
    for (const Case& c : cases) {
        std::string path = files.Bytes(c.file, c.bytes);
        try {
            // Reaching the next line means the damage went unnoticed. That is recorded without
            // ending the test, so the other cases still run.
            AudioClip::Load(path);
            ADD_FAILURE() << c.file << " loaded without an error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.file << ": " << e.what();
        }
    }
}

TEST(AudioClipLoad, MissingFileNamesTheFile) {
    AudioTestFiles files;
    std::string path = files.Path("nowhere.wav");
    try {
        AudioClip::Load(path);
        FAIL() << "a missing file loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": cannot open the sound file (missing or unreadable)");
    }
}

}  // namespace

namespace {
// Looks at the left side only and reads every mixed frame, one at a time.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (size_t f = 0; f < clip.MixFrames(); ++f) peak = std::max(peak, std::fabs(clip.MixSample(f, 0)));
    return peak;
}

// The game's sounds are built as Ogg Vorbis and decode at the mixer's rate, keeping their channels.
TEST(AudioClipOgg, BuiltSoundsDecodeToSixteenBitAtTheMixerRate) {
    struct Case {
        const char* name;
        int channels;
    } cases[] = {{"button", 1}, {"hit_target", 1}, {"background", 2}};  // the music streams (see below)
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(Assets::Path(std::string("sounds/") + c.name + ".ogg"));
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        EXPECT_EQ(clip->frequency, AudioClip::kMixFrequency) << c.name;
        // At the mixer's own rate nothing is resampled, so both counts agree.
        EXPECT_EQ(clip->MixFrames(), clip->samples) << c.name;
        EXPECT_NEAR(clip->length, double(clip->samples) / AudioClip::kMixFrequency, 1e-4) << c.name;
        if (!clip->streamed()) {
            EXPECT_GT(Peak(*clip), 0.05f) << c.name << " is not silent";
        }
    }
}

TEST(AudioClipOgg, DamagedOggFilesNameTheFile) {
    AudioTestFiles files;
    std::vector<uint8_t> good = ReadBack(Assets::Path("sounds/button.ogg"));
    // The first four bytes mark an Ogg page, so the file passes for Ogg at its start and only
    // decoding can show that the rest is garbage.
    std::vector<uint8_t> garbage{'O', 'g', 'g', 'S'};
    garbage.resize(400, 0x5A);
    for (auto [file, bytes] : {std::pair{"cut.ogg", Cut(good, 120)}, {"garbage.ogg", garbage}}) {
        std::string path = files.Bytes(file, bytes);
        try {
            AudioClip::Load(path);
            ADD_FAILURE() << file << " loaded without an error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(std::string(e.what()).find("Ogg Vorbis"), std::string::npos) << e.what();
        }
    }
}
}  // namespace

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VorbisStream.h"

namespace {
// The whole file decoded in one read, as the reference a streamed clip must match.
std::vector<int16_t> DecodeWhole(const std::string& path, int& channels) {
    std::vector<uint8_t> bytes = ReadBack(path);
    std::string problem;
    auto stream = VorbisStream::Open(std::make_shared<const std::string>(bytes.begin(), bytes.end()), problem);
    // On failure `channels` keeps the caller's value; the 0 set by the test below then differs
    // from the clip's count and stops it.
    if (!stream) return {};
    channels = stream->channels();
    std::vector<int16_t> whole(stream->frames() * channels);
    stream->Read(0, whole.data(), stream->frames(), channels);
    return whole;
}

// The music streams: it stays compressed, and the mixer plays exactly the decoded samples,
// across the loop's end too.
TEST(AudioClipOgg, TheLongMusicStreamsAndMixesTheSameSamplesAcrossItsLoop) {
    const std::string path = Assets::Path("sounds/background.ogg");
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip->streamed());
    // A streamed clip has no buffer of decoded samples to hand out.
    EXPECT_EQ(clip->MixData(), nullptr);
    int channels = 0;
    std::vector<int16_t> whole = DecodeWhole(path, channels);
    ASSERT_EQ(channels, clip->channels);
    ASSERT_EQ(clip->MixFrames(), whole.size() / channels);
    EXPECT_FALSE(AudioClip::Load(Assets::Path("sounds/button.ogg"))->streamed()) << "short sounds decode whole";

    AudioMixer mixer;
    // The test needs a source only as a key for the mixer, so any distinct address serves; no
    // AudioSource stands behind it.
    const auto* source = reinterpret_cast<const AudioSource*>(&mixer);
    // The expected values below are unscaled and wrap at the end, so the source has to play at
    // full volume and loop.
    mixer.SetSourceState(source, 1, true);
    mixer.Play(source, clip, 0);
    const size_t length = clip->MixFrames();
    std::vector<float> out(2 * 4096);
    size_t mixed = 0, checked = 0;
    // Wraps the frame as the loop does: frame length + 10 must sound like frame 10. Mono feeds
    // both sides, and the mixer's own limiter is applied so that loud samples compare equal.
    auto expected = [&](size_t frame, int side) {
        return AudioMixer::Limit(whole[(frame % length) * channels + (channels == 2 ? side : 0)] / 32767.0f);
    };
    // Going 5000 frames past the end is more than one block of 4096, so both the block across the
    // seam and frames well after it are compared.
    while (mixed < length + 5000) {
        mixer.Mix(out.data(), 4096);
        for (size_t k = 0; k < 4096; k += 97, ++checked) {
            ASSERT_NEAR(out[k * 2], expected(mixed + k, 0), 1e-4f) << "frame " << mixed + k;
            ASSERT_NEAR(out[k * 2 + 1], expected(mixed + k, 1), 1e-4f) << "frame " << mixed + k;
        }
        mixed += 4096;
    }
    // Each block checks 43 frames, so this needs at least 233 blocks and guards against a loop
    // that compared almost nothing.
    EXPECT_GT(checked, 10000u);
    // A single frame can also be read from the middle of a streamed clip. Side 1 is the last
    // channel, which for mono is the only one.
    EXPECT_NEAR(clip->MixSample(length / 2, 1), whole[(length / 2) * channels + channels - 1] / 32767.0f, 1e-6f);
}
}  // namespace
