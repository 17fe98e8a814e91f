/*
 * Plays clips whose samples rise steadily with the frame number through the audio mixer at several
 * rates, so that a mixed value tells which clip frame was read. The fixture sets up an engine with
 * an audio module and one source. Tests either start plays on the mixer and pull sound with
 * MixLeft, or play through the source and look at the record of plays. Mixing moves a play on, so
 * one play is stopped before the next is mixed for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

namespace {
constexpr size_t kRampFrames = 1000;

// A mono clip whose frame k holds k / 1000 * 0.8: what a voice plays tells where it reads.
std::shared_ptr<AudioClip> Ramp() {
    std::vector<float> samples(kRampFrames);
    for (size_t k = 0; k < kRampFrames; ++k) samples[k] = 0.8f * static_cast<float>(k) / kRampFrames;
    return AudioClip::FromSamples("ramp", samples.data(), kRampFrames, 1, AudioClip::kMixFrequency);
}

// Takes a fractional frame too: RampAt(0.5) is 0.0004, halfway between frames 0 and 1, which is
// what blending the two must give.
float RampAt(double frame) { return static_cast<float>(0.8 * frame / kRampFrames); }

class AudioPitchTest : public testing::Test {
protected:
    AudioPitchTest() {
        audio = engine.AddModule(std::make_unique<AudioModule>());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    AudioMixer& mixer() { return audio->Mixer(); }
    std::vector<float> MixLeft(size_t frames) {
        // The mix is interleaved in pairs, so it needs frames * 2 floats and the left samples sit
        // at the even indices.
        std::vector<float> out(frames * 2);
        mixer().Mix(out.data(), frames);
        std::vector<float> left;
        for (size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
        return left;
    }

    // Declared first, so it exists before the constructor body adds to it and outlives the other
    // members.
    Engine engine;
    AudioModule* audio = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> ramp = Ramp();
};
}  // namespace

// 16-bit samples: a step of the ramp is 0.0008, so reads are checked to a tenth of a step.
TEST_F(AudioPitchTest, AnotherRateReadsTheClipFasterOrSlowerAndBlendsNeighbouringFrames) {
    mixer().PlayOneShot(source, ramp, 1, 0, {2.0f});
    std::vector<float> fast = MixLeft(4);
    for (size_t i = 0; i < fast.size(); ++i) EXPECT_NEAR(fast[i], RampAt(2.0 * i), 1e-4f) << i;
    mixer().Stop(source);

    mixer().PlayOneShot(source, ramp, 1, 0, {0.5f});
    std::vector<float> slow = MixLeft(5);
    // Output frame 1 reads clip frame 0.5 and expects 0.0004; taking either neighbour whole would
    // give 0 or 0.0008 and miss the tolerance.
    for (size_t i = 0; i < slow.size(); ++i) EXPECT_NEAR(slow[i], RampAt(0.5 * i), 1e-4f) << "between frames " << i;
    mixer().Stop(source);

    mixer().PlayOneShot(source, ramp, 0.5f, 0, {2.0f});
    EXPECT_NEAR(MixLeft(11)[10], RampAt(20) * 0.5f, 1e-4f) << "a pitched play sounds at its volume scale";
}

TEST_F(AudioPitchTest, APitchedPlayEndsWhenItsClipIsUsedUp) {
    struct Case {
        float pitch;
        size_t lastsFrames;
    };
    for (Case c : {Case{2.0f, kRampFrames / 2}, Case{0.5f, kRampFrames * 2}, Case{1.0f, kRampFrames}}) {
        mixer().PlayOneShot(source, ramp, 1, 0, {c.pitch});
        mixer().Advance(c.lastsFrames - 1);
        EXPECT_TRUE(mixer().IsPlaying(source)) << c.pitch;
        mixer().Advance(1);
        EXPECT_FALSE(mixer().IsPlaying(source)) << c.pitch;
        mixer().ReleaseFinished();
    }
    // Pieces of the mix meet seamlessly: 300 frames mixed in one go or in pieces sound the same.
    mixer().PlayOneShot(source, ramp, 1, 0, {1.37f});
    std::vector<float> whole = MixLeft(300);
    mixer().Stop(source);
    mixer().PlayOneShot(source, ramp, 1, 0, {1.37f});
    std::vector<float> pieces;
    // The sizes add up to 300. The first piece ends at clip frame 7 * 1.37 = 9.59, so the fraction
    // must carry over into the next mix.
    for (size_t size : {7, 100, 193}) {
        std::vector<float> part = MixLeft(size);
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(pieces[i], whole[i]) << i;
}

// A mix longer than one piece of reading: every frame is still read at the play's own rate.
TEST_F(AudioPitchTest, ALongMixKeepsReadingAtThePlaysRate) {
    constexpr size_t kLongFrames = 40000;
    std::vector<float> samples(kLongFrames);
    for (size_t k = 0; k < kLongFrames; ++k)
        samples[k] = 0.7f * static_cast<float>(k) / kLongFrames;  // under the limiter
    auto longRamp = AudioClip::FromSamples("long ramp", samples.data(), kLongFrames, 1, AudioClip::kMixFrequency);
    for (float pitch : {0.5f, 1.37f, 2.0f, 3.1f}) {
        SCOPED_TRACE(pitch);
        mixer().PlayOneShot(source, longRamp, 1, 0, {pitch});
        // Stops short of the clip's end so that a blend still has a next frame: at pitch 2 this
        // gives 19999 frames, the last reading clip frame 39996.
        const size_t frames = static_cast<size_t>(static_cast<float>(kLongFrames - 2) / pitch);
        std::vector<float> left = MixLeft(frames);
        // One step of this ramp is 0.0000175, so the tolerance catches a read that has drifted by
        // six frames or more.
        for (size_t i = 0; i < frames; i += 7)
            ASSERT_NEAR(left[i], 0.7 * pitch * static_cast<double>(i) / kLongFrames, 1e-4) << "frame " << i;
        mixer().Stop(source);
    }
}

TEST_F(AudioPitchTest, TheRecordKeepsTheScaleAndShowsTheVariationWithBadValuesMadeSafe) {
    struct Case {
        PlayVariation asked;
        float pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rates beyond the limits come back as the nearest limit, while NaN, which compares false with
    // both, must become the normal rate of 1.
    const Case cases[] = {
        {{1.05f}, 1.05f},
        {{100.0f}, AudioMixer::kMaxPitch},
        {{0.0f}, AudioMixer::kMinPitch},
        {{nan}, 1},
    };
    for (const Case& c : cases) mixer().PlayOneShot(source, ramp, 0.5f, 0, c.asked);
    auto record = mixer().Record();
    ASSERT_EQ(record.size(), std::size(cases));
    for (size_t i = 0; i < record.size(); ++i) {
        EXPECT_FLOAT_EQ(record[i].volumeScale, 0.5f) << i;
        EXPECT_FLOAT_EQ(record[i].pitch, cases[i].pitch) << i;
    }
}

TEST_F(AudioPitchTest, TheSourcesVariationIsAskedForEachOneShotAndNeverForItsMainPlay) {
    int asked = 0;
    source->oneShotVariation = [&](const AudioClip& clip) {
        ++asked;
        EXPECT_EQ(clip.name, "ramp");
        return PlayVariation{1.25f};
    };
    source->clip = ramp;
    source->Play();
    source->PlayOneShot(ramp, 0.8f);
    source->PlayOneShot(ramp);
    // Three plays but two calls: Play() is recorded without asking for a variation.
    EXPECT_EQ(asked, 2);
    auto record = audio->Record();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_FLOAT_EQ(record[0].pitch, 1.0f) << "music keeps its pitch";
    EXPECT_FLOAT_EQ(record[1].pitch, 1.25f);
    EXPECT_FLOAT_EQ(record[1].volumeScale, 0.8f);
    EXPECT_FLOAT_EQ(record[2].volumeScale, 1.0f);
}
