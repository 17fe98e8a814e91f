/*
 * Drives AudioSource and the mixer behind it with constant-level clips, so an expected output
 * sample is just a product or a sum of levels. Two things move play positions on: RunFrames steps
 * the engine by kFrame, and MixLeft pulls samples straight from the mixer. Changes to fields such
 * as mute and loop reach the mixer at the end of a frame, so those tests run a frame before they
 * listen. The limiter has a test without an engine, and the device tests build their own engine
 * because the audio driver is chosen through the environment first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless engine's fixed step

// A headless engine with the silent device and one source; clips are WAVs written per test.
class AudioSourceTest : public testing::Test {
protected:
    // The module goes in before the source is created, so the component finds an audio module in
    // the engine. The engine takes ownership of the module; audio and source are plain pointers
    // that are valid only while their objects live.
    AudioSourceTest() {
        audio = engine.AddModule(std::make_unique<AudioModule>());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }

    // The clip takes its name from the file without the extension, which is what the play record
    // test compares against.
    std::shared_ptr<AudioClip> Tone(const std::string& name, float level, double seconds) {
        return AudioClip::Load(files.Tone(name + ".wav", level, seconds));
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // The next `frames` mixed frames, left channel (every test clip is mono).
    std::vector<float> MixLeft(size_t frames) {
        // The mixer writes interleaved stereo, two floats per frame, so the left sample of frame i
        // sits at index i * 2. Mixing also advances the voices: two calls in a row return
        // successive stretches of sound, not the same one.
        std::vector<float> out(frames * 2);
        audio->Mixer().Mix(out.data(), frames);
        std::vector<float> left;
        for (size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
        return left;
    }

    // Declared before the engine, so it is destroyed after it: the WAV folder stays until the
    // engine and its sources are gone.
    AudioTestFiles files;
    Engine engine;
    AudioModule* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OverlappingOneShotsAddUpAndLoudSumsStayBelowFullScale) {
    auto quiet = Tone("quiet", 0.2f, 1.0);
    auto loud = Tone("loud", 0.9f, 1.0);
    source->PlayOneShot(quiet);
    source->PlayOneShot(quiet, 0.5f);
    // The first plays at 0.2 and the second at 0.2 * 0.5 = 0.1, which gives 0.3. The tolerance
    // leaves room for the rounding of 16-bit samples.
    EXPECT_NEAR(MixLeft(1)[0], 0.3f, 1e-4f) << "two one-shots on one source overlap and sum";

    source->PlayOneShot(loud);
    source->PlayOneShot(loud);
    float sum = MixLeft(1)[0];  // 0.3 + 1.8 before the limiter
    EXPECT_LT(sum, 1.0f);
    EXPECT_GT(sum, AudioMixer::kLimiterKnee);
    // The limiter must act once on the total, 0.3 + 0.9 + 0.9 = 2.1. Limiting each voice before
    // adding would give another value.
    EXPECT_FLOAT_EQ(sum, AudioMixer::Limit(2.1f));
}

TEST(AudioMixerLimit, ExactBelowTheKneeSmoothAndBoundedAbove) {
    // The knee itself is in the list, so the range that passes unchanged includes its upper end.
    for (float x : {0.0f, 0.3f, -0.5f, AudioMixer::kLimiterKnee}) EXPECT_FLOAT_EQ(AudioMixer::Limit(x), x);
    float previous = AudioMixer::kLimiterKnee;
    // Each output must exceed the one before, starting from the knee. This also requires a knee
    // below 0.8, since otherwise Limit(0.8) would return 0.8 and not rise above it.
    for (float x : {0.8f, 1.0f, 1.5f, 2.0f}) {
        float y = AudioMixer::Limit(x);
        EXPECT_GT(y, previous) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(AudioMixer::Limit(-x), -y);
        previous = y;
    }
    // Equality is accepted because a curve that approaches 1 can round to exactly 1 in float.
    EXPECT_LE(AudioMixer::Limit(1e6f), 1.0f);
    EXPECT_GE(AudioMixer::Limit(-1e6f), -1.0f);
}

TEST_F(AudioSourceTest, VolumeAndOneShotScaleMultiply) {
    source->volume = 0.5f;
    source->PlayOneShot(Tone("half", 0.4f, 1.0), 0.5f);
    // Clip level 0.4 times source volume 0.5 times one-shot scale 0.5 is 0.1.
    EXPECT_NEAR(MixLeft(1)[0], 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, StopEndsTheMainPlayAndEveryOneShot) {
    source->clip = Tone("music", 0.3f, 2.0);
    source->Play();
    source->PlayOneShot(Tone("hit", 0.3f, 1.0));
    source->PlayOneShot(Tone("coin", 0.3f, 1.0));
    RunFrames(1);
    // One main play and two one-shots take a voice each, even though they share a source.
    ASSERT_EQ(audio->Mixer().VoiceCount(), 3u);

    // No frame runs between Stop and the checks, so the voices have to leave the mixer during the
    // call itself.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(MixLeft(4), std::vector<float>(4, 0.0f));
}

TEST_F(AudioSourceTest, MuteSilencesEverythingWhilePositionsAdvance) {
    source->clip = Tone("music", 0.3f, 2.0);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone("hit", 0.3f, 1.0));
    source->mute = true;
    // Thirty frames are 0.5 s, so the one-second hit is still running when the mute is lifted
    // later.
    RunFrames(30);
    EXPECT_EQ(MixLeft(8), std::vector<float>(8, 0.0f));
    // The position counts both the 30 engine frames and the 8 sample frames that MixLeft just
    // pulled.
    EXPECT_NEAR(source->time(), 30 * kFrame + 8.0 / AudioClip::kMixFrequency, 1e-4);
    EXPECT_TRUE(source->isPlaying());

    source->mute = false;
    // One frame carries the cleared mute to the mixer. Both clips then sound at 0.3 and add up to
    // 0.6.
    RunFrames(1);
    EXPECT_NEAR(MixLeft(1)[0], 0.6f, 1e-4f) << "music and the one-shot sound again where they are";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinues) {
    source->clip = Tone("music", 0.3f, 1.0);
    source->Play();
    RunFrames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-3);

    source->Pause();
    // These 12 frames last 0.2 s, and none of that may show in the position, which stays at 0.5.
    RunFrames(12);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 1e-3);
    EXPECT_EQ(MixLeft(2), std::vector<float>(2, 0.0f));

    source->UnPause();
    // 15 frames add 0.25 s to the held 0.5 s, giving 0.75.
    RunFrames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75, 1e-3);

    // 16 frames are about 0.267 s and only 0.25 s of the clip is left. After a natural end the
    // position reads 0, as it does after Stop.
    RunFrames(16);  // past the end of the one-second clip
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseLeavesOneShotsSounding) {
    source->clip = Tone("music", 0.3f, 2.0);
    source->Play();
    source->Pause();
    source->PlayOneShot(Tone("hit", 0.2f, 1.0));
    // isPlaying covers one-shots too: it is true here although the main play is paused. The mixed
    // level of 0.2 instead of 0.5 shows that the music is not heard.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(MixLeft(1)[0], 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    source->clip = Tone("music", 0.3f, 2.0);
    source->Play();
    RunFrames(30);
    source->Pause();
    // Play after Pause is not a resume: the position goes from 0.5 s back to 0, where UnPause
    // would have kept it.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopedMusicWrapsAndKeepsPlaying) {
    source->clip = Tone("music", 0.3f, 0.5);
    source->loop = true;
    source->Play();
    RunFrames(45);  // 0.75 s of a 0.5 s clip
    EXPECT_TRUE(source->isPlaying());
    // 0.75 s played minus one full pass of 0.5 s leaves 0.25.
    EXPECT_NEAR(source->time(), 0.25, 1e-3);
    EXPECT_NEAR(MixLeft(1)[0], 0.3f, 1e-4f);

    source->loop = false;  // the change reaches the mixer at the end of the frame
    // About 0.25 s of this pass remains, which is 15 frames, so 16 run past its end. The first of
    // them still loops, but it is far from the wrap point, so the cleared flag arrives in time.
    RunFrames(16);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsNeverLoop) {
    source->loop = true;
    source->PlayOneShot(Tone("hit", 0.3f, 0.25));
    // The clip lasts 15 frames; the sixteenth takes it past its end, where a looping voice would
    // have started again.
    RunFrames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
    auto music = Tone("music", 0.3f, 2.0);
    source->clip = music;
    source->Play();
    // The same clip serves the main play and a one-shot at once, since each play has a voice of
    // its own.
    source->PlayOneShot(music);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    source->Play();
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u) << "a disabled source does not play";

    // The source is playing again before it is destroyed, so the zero count below comes from the
    // destruction and not from the earlier disable.
    source->SetEnabled(true);
    source->Play();
    Object::DestroyImmediate(source->gameObject());
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndCopiesStartSilent) {
    GameObject* speaker = GameObject::Create("Jukebox");
    // The object is inactive while the component is set up, so the clip and playOnAwake are in
    // place before it is first enabled.
    speaker->SetActive(false);
    auto* jukebox = speaker->AddComponent<AudioSource>();
    jukebox->clip = Tone("music", 0.3f, 2.0);
    jukebox->playOnAwake = true;
    EXPECT_FALSE(jukebox->isPlaying());
    speaker->SetActive(true);
    EXPECT_TRUE(jukebox->isPlaying());

    // Cleared before cloning, because otherwise the copy would start by itself and the test could
    // not tell whether a running play had been copied.
    jukebox->playOnAwake = false;
    GameObject* copy = Instantiate(speaker);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(copied->isPlaying());
    // Comparing shared pointers checks that both sources use the very same clip object, not two
    // with equal content.
    EXPECT_EQ(copied->clip, jukebox->clip);
    copied->Stop();
    EXPECT_TRUE(jukebox->isPlaying()) << "stopping the copy leaves the original alone";
}

TEST_F(AudioSourceTest, RecordListsEveryPlayInOrder) {
    auto music = Tone("music", 0.3f, 2.0);
    auto hit = Tone("hit", 0.3f, 1.0);
    source->clip = music;
    // Moves the clock off zero, so the time check below, 3 / 60 = 0.05 s, cannot pass with an
    // unset time.
    RunFrames(3);
    source->Play();
    source->PlayOneShot(hit, 0.25f);
    source->PlayOneShot(nullptr);  // nothing to play, nothing recorded

    // Held by value, so the entries can be examined apart from the module's own list.
    auto record = audio->Record();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].clipName, "music");
    EXPECT_FALSE(record[0].oneShot);
    EXPECT_FLOAT_EQ(record[0].volumeScale, 1.0f);
    EXPECT_EQ(record[1].clipName, "hit");
    EXPECT_TRUE(record[1].oneShot);
    EXPECT_FLOAT_EQ(record[1].volumeScale, 0.25f);
    for (const PlayRecord& r : record) {
        EXPECT_EQ(r.source, source);
        EXPECT_NEAR(r.time, 3 * kFrame, 1e-6);
    }
    audio->ClearRecord();
    EXPECT_TRUE(audio->Record().empty());
}

TEST(AudioModuleDevice, MissingDeviceWarnsOnceAndRunsSilently) {
    // SDL reads this variable when its audio starts, so it has to be set before the module is
    // created.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    // The sink keeps a reference to the local warnings vector, so it must be removed before that
    // vector goes out of scope.
    Log::SetSink([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Warning) warnings.push_back(line);
    });
    {
        AudioTestFiles files;
        Engine engine;
        auto* audio = engine.AddModule(std::make_unique<AudioModule>(AudioOutput::Device));
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Load(files.Tone("music.wav", 0.3f, 1.0));
        source->Play();
        for (int i = 0; i < 30; ++i) engine.RunFrame();
        EXPECT_FALSE(audio->HasDevice());
        EXPECT_NEAR(source->time(), 0.5, 1e-3) << "the silent device keeps game time";
    }
    // The engine has already been destroyed by the inner scope, so warnings given during shutdown
    // count towards the expected single one as well.
    Log::SetSink({});
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no audio device"), std::string::npos) << warnings[0];
}

// SDL's dummy driver runs a real audio thread that pulls from the mixer, without hardware.
TEST(AudioModuleDevice, DeviceThreadMixesAndClosesCleanly) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        AudioTestFiles files;
        Engine engine;
        auto* audio = engine.AddModule(std::make_unique<AudioModule>(AudioOutput::Device));
        ASSERT_TRUE(audio->HasDevice());
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Load(files.Tone("music.wav", 0.3f, 1.0));
        source->loop = true;
        source->Play();
        // Each pass adds a one-shot while the device thread may be mixing, so voices are added and
        // read from two threads.
        for (int i = 0; i < 10; ++i) {
            engine.RunFrame();
            source->PlayOneShot(source->clip, 0.5f);
        }
        // Leaving this scope destroys the engine while the loop is still playing, which makes the
        // device close with live voices.
        EXPECT_TRUE(source->isPlaying());
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
