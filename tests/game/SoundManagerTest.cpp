/*
 * Runs a SoundManager in a silent engine and checks overlapping plays, the mute and music
 * switches, and which instance survives a scene reload. The fixture registers a scene whose
 * callback builds the service; Start loads it and runs one frame, so a preference stored
 * beforehand is in effect when Start returns. The assertions read the audio module's play record,
 * the counters in the sound entries and the service's own source. Counters fall as frames run, so
 * the tests that wait for a release advance game time with RunSeconds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesModule.h"
#include "game/audio/SoundManager.h"
#include "support/ScratchFolder.h"

using knifeByFernhollow::SoundManager;

namespace {
// One second of quiet samples: a play's count is released 0.7 s after it began.
std::shared_ptr<AudioClip> OneSecondClip(const std::string& name) {
    // 8000 mono samples at 8000 Hz last exactly 1 s, which puts the release at 0.7 s, or 42 frames
    // at 60 a second.
    std::vector<float> samples(8000, 0.0f);
    return AudioClip::FromSamples(name, samples.data(), samples.size(), 1, 8000);
}

// Each test gets its own engine and preferences folder, so a switch stored by one test is not read
// by the next.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("sound-manager");
        engine = std::make_unique<Engine>(EngineOptions{});
        engine->AddModule(std::make_unique<PreferencesModule>(folder));
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        // The callback runs on each load of the scene, so loading it twice builds two services;
        // the reload test depends on that.
        engine->RegisterScene("knifegame", [this](Scene&) {
            GameObject* go = GameObject::Create("SoundManager");
            go->AddComponent<AudioSource>();
            auto* service = go->AddComponent<SoundManager>();
            service->hitCoin.clip = coinClip;
            service->background.clip = musicClip;
            // Left without a clip on purpose, for the test that plays an empty entry.
            service->rewarded.clip = nullptr;
            builtServices.push_back(service);
        });
    }
    void TearDown() override {
        // The engine and its preferences module go first, so that nothing still uses the folder
        // when it is deleted.
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // Returns the registered instance, not the service built last; after a second load the two
    // differ.
    SoundManager* Start() {
        engine->LoadScene("knifegame");
        engine->RunFrame();
        return SoundManager::Instance();
    }
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.75 s gives 45.5, cut to 45. Without it a
        // product just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->RunFrame();
    }
    // Keeps the one-shot plays in recorded order; other plays in the record carry no scale the
    // tests compare.
    std::vector<float> OneShotScales() const {
        std::vector<float> scales;
        for (const PlayRecord& r : audio->Record())
            if (r.oneShot) scales.push_back(r.volumeScale);
        return scales;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, so it is valid only until TearDown resets the engine.
    AudioModule* audio = nullptr;
    std::shared_ptr<AudioClip> coinClip = OneSecondClip("apple_hit");
    std::shared_ptr<AudioClip> musicClip = OneSecondClip("music_loop");
    std::vector<Ref<SoundManager>> builtServices;  // Refs: a removed one reads null
};
}  // namespace

// The n-th overlapping play is scaled by 1/n: 1, 0.5, 0.333 and so on down to 1/7. A dropped play
// leaves neither a record nor a count.
TEST_F(SoundManagerTest, StackedPlaysShareTheVolumeAndTheEighthIsDropped) {
    SoundManager* sound = Start();
    for (int i = 0; i < 8; ++i) sound->PlaySound(sound->hitCoin);

    std::vector<float> scales = OneShotScales();
    ASSERT_EQ(scales.size(), 7u) << "seven plays may overlap, the eighth is dropped";
    for (size_t i = 0; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], 1.0f / static_cast<float>(i + 1)) << i;
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 7);

    RunSeconds(0.75f);  // past 0.7 x the clip's length
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 0);
    // Emptying the record leaves just the next play in it, whose scale of 1 shows that sharing
    // starts afresh.
    audio->ClearRecord();
    sound->PlaySound(sound->hitCoin);
    EXPECT_EQ(OneShotScales(), std::vector<float>{1.0f});
}

// 36 frames, then 9 more: the checks fall at 0.6 s and 0.75 s, on either side of the release at
// 0.7 s.
TEST_F(SoundManagerTest, CountIsReleasedAfterSeventyPercentOfTheClip) {
    SoundManager* sound = Start();
    sound->PlaySound(sound->hitCoin);
    RunSeconds(0.6f);
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 1) << "still within 0.7 s";
    RunSeconds(0.15f);
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, MaximumScaleAndFixedVolumePlays) {
    SoundManager* sound = Start();
    sound->PlaySound(sound->background, true, 0.3f);
    sound->PlaySound(sound->hitCoin, true, 1.0f);
    sound->PlaySound(sound->hitCoin, false, 0.5f);  // fixed scale, but it still counts
    // One capped play, one fixed play and these five make seven, the most that may overlap.
    for (int i = 0; i < 5; ++i) sound->PlaySound(sound->hitCoin, false, 0.5f);
    sound->PlaySound(sound->hitCoin, false, 0.5f);  // the eighth: dropped

    std::vector<float> expected = {0.3f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(OneShotScales(), expected);
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 7);
    EXPECT_EQ(sound->background.simultaneousPlayCount, 1) << "entries count apart";
}

TEST_F(SoundManagerTest, EntryWithoutClipPlaysNothing) {
    SoundManager* sound = Start();
    sound->PlaySound(sound->rewarded);
    EXPECT_TRUE(OneShotScales().empty());
    EXPECT_EQ(sound->rewarded.simultaneousPlayCount, 0);
}

// The default of -1 tells a missing key from a stored 0.
TEST_F(SoundManagerTest, MuteSwitchIsStoredAnnouncedAndApplied) {
    SoundManager* sound = Start();
    EXPECT_FALSE(sound->IsMuted());
    EXPECT_FALSE(sound->IsMusicOff());
    std::vector<bool> announced;
    // The event is static and outlives this test, while the handler writes to a local vector; it
    // has to be unsubscribed before the test returns.
    auto token = SoundManager::MuteStatusChanged.Subscribe([&](bool muted) { announced.push_back(muted); });

    sound->ToggleMute();
    EXPECT_EQ(PlayerPrefs::GetInt("MutePreference", -1), 1);
    EXPECT_TRUE(sound->Source()->mute);
    sound->PlaySound(sound->hitCoin);
    EXPECT_EQ(sound->hitCoin.simultaneousPlayCount, 1) << "muted plays still start and count";

    sound->ToggleMute();
    EXPECT_EQ(PlayerPrefs::GetInt("MutePreference", -1), 0);
    EXPECT_FALSE(sound->Source()->mute);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    SoundManager::MuteStatusChanged.Unsubscribe(token);
}

TEST_F(SoundManagerTest, StoredMuteTakesEffectAtStart) {
    PreferencesModule* prefs = engine->GetModule<PreferencesModule>();
    // Written straight to the store because no service exists yet, and before Start because the
    // value is picked up at start-up.
    prefs->Store().SetInt("MutePreference", 1);
    SoundManager* sound = Start();
    EXPECT_TRUE(sound->Source()->mute);
}

// Walks the music state through refused, playing, paused and resumed. Switching music back on
// resumes a clip that the switch paused, but starts nothing when no clip was playing.
TEST_F(SoundManagerTest, MusicSwitchPausesAndResumesOnlyItsOwnMusic) {
    SoundManager* sound = Start();
    std::vector<bool> announced;
    auto token = SoundManager::MusicStatusChanged.Subscribe([&](bool on) { announced.push_back(on); });

    sound->ToggleMusic();  // nothing was ever started
    EXPECT_EQ(PlayerPrefs::GetInt("MusicPreference", -1), 0);
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);

    sound->PlayMusic(sound->background);  // ignored while music is off
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped) << "turning music on does not start a refused clip";
    EXPECT_FALSE(sound->Source()->isPlaying());

    sound->PlayMusic(sound->background);
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    EXPECT_TRUE(sound->Source()->loop);
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Paused);
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    EXPECT_TRUE(sound->Source()->isPlaying());

    sound->ResumeMusic();  // wrong state: nothing
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    // One entry for each of the four toggles; the refused PlayMusic and the ignored ResumeMusic
    // announce nothing.
    EXPECT_EQ(announced, (std::vector<bool>{false, true, false, true}));
    SoundManager::MusicStatusChanged.Unsubscribe(token);
}

// One-shots sound through the same source as the music, so stopping it cuts them off. Their count
// is released by elapsed time, not by the end of the sound, and still takes its 0.7 s.
TEST_F(SoundManagerTest, StopMusicSilencesOneShotsButKeepsTheirCounts) {
    SoundManager* sound = Start();
    sound->PlaySound(sound->background, true, 0.3f);
    // Without a playing source here, the later check for silence would prove nothing.
    ASSERT_TRUE(sound->Source()->isPlaying());
    sound->StopMusic();
    EXPECT_FALSE(sound->Source()->isPlaying());
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    EXPECT_EQ(sound->background.simultaneousPlayCount, 1);
    RunSeconds(0.75f);
    EXPECT_EQ(sound->background.simultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, ServiceOutlivesReloadsAndASecondOneRemovesItself) {
    SoundManager* first = Start();
    first->ToggleMute();
    engine->LoadScene("knifegame");
    engine->RunFrame();

    // Two entries prove that the second load really built a rival; otherwise the first service
    // could win unopposed.
    ASSERT_EQ(builtServices.size(), 2u);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_TRUE(builtServices[0]);
    EXPECT_FALSE(builtServices[1]) << "the newcomer is gone in the frame it came";
    EXPECT_TRUE(first->Source()->mute);
}
