#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetError.h"

namespace {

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
    for (int i = 0; i < layout.frequency; ++i) {
        samples.push_back(0.5f);
        if (layout.channels == 2) samples.push_back(-0.25f);
    }
    auto clip = AudioClip::Load(
        files.Wav(std::string(layout.label) + ".wav", layout.bits, layout.channels, layout.frequency, samples));

    EXPECT_EQ(clip->name, layout.label);
    EXPECT_EQ(clip->channels, layout.channels);
    EXPECT_EQ(clip->frequency, layout.frequency);
    EXPECT_EQ(clip->samples, static_cast<size_t>(layout.frequency));
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    ASSERT_EQ(clip->MixFrames(), static_cast<size_t>(AudioClip::kMixFrequency));
    float tolerance = layout.bits == 8 ? 0.01f : 1e-4f;
    for (size_t frame : {size_t{0}, clip->MixFrames() / 2, clip->MixFrames() - 1}) {
        EXPECT_NEAR(clip->MixData()[frame * 2], 0.5f, tolerance) << "frame " << frame;
        EXPECT_NEAR(clip->MixData()[frame * 2 + 1], layout.channels == 2 ? -0.25f : 0.5f, tolerance)
            << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipLoad,
                         testing::Values(Layout{"pcm8_mono_22k", 8, 1, 22050}, Layout{"pcm8_stereo", 8, 2, 44100},
                                         Layout{"pcm16_mono", 16, 1, 44100}, Layout{"pcm16_stereo_48k", 16, 2, 48000},
                                         Layout{"pcm24_mono_8k", 24, 1, 8000}, Layout{"float_mono_32k", 32, 1, 32000},
                                         Layout{"float_stereo", 32, 2, 44100}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClipLoad, ResamplingInterpolatesBetweenFrames) {
    AudioTestFiles files;
    // A ramp at half the mixer's rate: every other mixed frame lies halfway between two source frames.
    auto clip = AudioClip::Load(files.Wav("ramp.wav", 32, 1, 22050, {0.0f, 0.5f, 1.0f, 0.5f}));
    ASSERT_EQ(clip->MixFrames(), 8u);
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f};
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(clip->MixData()[i * 2], expected[i]) << "frame " << i;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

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
    std::vector<uint8_t> good = ReadBack(files.Wav("good.wav", 16, 1, 44100, std::vector<float>(100, 0.1f)));
    // Offsets in the 44-byte header: 22 channels, 34 bits, 40 data size; the format chunk ends at 36.
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {"empty.wav", {}, "not a WAV file"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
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
