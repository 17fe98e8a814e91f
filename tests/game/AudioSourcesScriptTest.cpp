/*
 * Runs the music and click switches in a small scene with silent audio output and checks mute
 * flags, stored preferences, panel faces and the record of started sounds. StartRun stands for
 * launching the application: it replaces the engine but keeps the preference folder, so a second
 * call sees what the first run saved. The stored text says whether a sound is muted, so "True"
 * means off. Start-up work needs a little running time, which is why tests call RunSeconds before
 * they look at the sources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesModule.h"
#include "game/audio/AudioSourcesScript.h"
#include "game/audio/SoundsSetting.h"
#include "support/ScratchFolder.h"

namespace {
// Mono silence at 8000 samples a second, so 5 seconds make 40000 samples. The name is what the
// play record reports, and the tests tell clips apart by it.
std::shared_ptr<AudioClip> QuietClip(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(8000 * seconds), 0.0f);
    return AudioClip::FromSamples(name, samples.data(), samples.size(), 1, 8000);
}

// A play scene with the sound-switch object (music and click sources) and a settings panel
// whose two faces start shown, so every face the tests see was set by the components.
class VolumeSwitchWorld : public ::testing::Test {
protected:
    void SetUp() override { folder = ScratchFolder("volume-switch"); }
    void TearDown() override {
        // The engine goes first because its saves land in the folder when it ends; the other way
        // round they could arrive after the folder was removed.
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // A new run of the application over the same preference folder.
    void StartRun(std::optional<std::string> storedMusicText = std::nullopt) {
        // Ends the previous run before the next one begins, so its saves are in the folder when
        // the new preferences module opens it.
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{});
        engine->AddModule(std::make_unique<PreferencesModule>(folder));
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        // Must come after the preferences module is added and before the scene loads, because the
        // components read the text at creation. Without a value, whatever the folder already holds
        // stays in force.
        if (storedMusicText) PlayerPrefs::SetString("MusicVolume", *storedMusicText);
        // Runs again on every load of the scene, so a reload creates a second switch object and a
        // new panel.
        engine->RegisterScene("knifegame", [this](Scene&) {
            GameObject* sounds = GameObject::Create("AudioSources");
            // The order matters: the first source added plays the music, the second the clicks.
            sounds->AddComponent<AudioSource>()->clip = musicClip;
            sounds->AddComponent<AudioSource>()->clip = clickClip;
            sounds->AddComponent<AudioSourcesScript>();
            GameObject* panel = GameObject::Create("SettingsPanel");
            auto* settings = panel->AddComponent<SoundsSetting>();
            settings->MusicOn = GameObject::Create("MusicOn", panel->transform());
            settings->MusicOff = GameObject::Create("MusicOff", panel->transform());
        });
        engine->LoadScene("knifegame");
        engine->RunFrame();
    }
    void RunSeconds(float seconds) {
        // Frames are 1/60 s long and the half rounds to the nearest count: 0.05 s gives 3 frames,
        // 0.5 s gives 30.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->RunFrame();
    }

    // Looked up afresh on each call, since a new run or a reload can put another object behind the
    // instance.
    AudioSourcesScript* Sources() const { return AudioSourcesScript::audioSourcesInstance.get(); }
    SoundsSetting* Settings() const { return SoundsSetting::instance.get(); }
    bool MusicOnShown() const { return Settings()->MusicOn->activeSelf(); }
    bool MusicOffShown() const { return Settings()->MusicOff->activeSelf(); }
    // Counts starts of the music since this run's audio module was made or its record was last
    // cleared. One-shot sounds are left out.
    int MusicStarts() const {
        int starts = 0;
        for (const PlayRecord& r : audio->Record())
            if (!r.oneShot && r.clipName == "music") ++starts;
        return starts;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, so it is valid only until the engine is reset; StartRun sets it again.
    AudioModule* audio = nullptr;
    std::shared_ptr<AudioClip> musicClip = QuietClip("music", 5.0f);
    std::shared_ptr<AudioClip> clickClip = QuietClip("click", 0.2f);
};

struct StoredMusicCase {
    const char* label;
    std::optional<std::string> stored;
    bool musicOn;
};

TEST_F(VolumeSwitchWorld, StartUpAppliesTheStoredMusicText) {
    // Only the exact text "True" turns the music off; other spellings and a missing value leave it
    // on.
    const StoredMusicCase cases[] = {
        {"first run", std::nullopt, true}, {"stored True", "True", false},  {"letter case differs", "true", true},
        {"upper case", "TRUE", true},      {"stored False", "False", true},
    };
    for (const StoredMusicCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine.reset();  // the last run ends (and its saves land) before its folder goes
        // Clearing the folder keeps one case's saved switch from reaching the next, above all the
        // first run, which needs no stored value.
        std::filesystem::remove_all(folder);
        StartRun(c.stored);
        EXPECT_EQ(MusicOnShown(), c.musicOn) << "the panel shows its face at creation";
        EXPECT_EQ(MusicOffShown(), !c.musicOn);
        EXPECT_EQ(MusicStarts(), 0) << "nothing starts before 0.01 s";

        RunSeconds(0.05f);
        EXPECT_EQ(Sources()->MusicSource()->mute, !c.musicOn);
        EXPECT_EQ(MusicStarts(), c.musicOn ? 1 : 0);
        // Other spellings are replaced too: after a start with "TRUE" the store holds "False".
        EXPECT_EQ(PlayerPrefs::GetString("MusicVolume", "absent"), c.musicOn ? "False" : "True")
            << "the routine always writes the switch back";
        EXPECT_EQ(MusicOnShown(), c.musicOn);
        EXPECT_EQ(MusicOffShown(), !c.musicOn);
    }
}

TEST_F(VolumeSwitchWorld, MusicButtonTwiceFromOnMutesThenRestartsFromTheTop) {
    StartRun();
    RunSeconds(1.0f);
    AudioSource* music = Sources()->MusicSource();
    // The music must be well past its beginning, or the restart checked at the end could not be
    // told from playing on.
    ASSERT_GT(music->time(), 0.5f);

    Settings()->ControlMusic_Volume();
    EXPECT_EQ(PlayerPrefs::GetString("MusicVolume"), "True");
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(MusicOnShown());
    EXPECT_TRUE(MusicOffShown());
    RunSeconds(0.5f);
    EXPECT_TRUE(music->isPlaying()) << "muting keeps the music running silently";
    EXPECT_GT(music->time(), 1.0f);

    Settings()->ControlMusic_Volume();
    EXPECT_EQ(PlayerPrefs::GetString("MusicVolume"), "False");
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(MusicOnShown());
    EXPECT_FALSE(MusicOffShown());
    // One start at launch and one from the second press; merely lifting the mute would have left
    // the count at 1.
    EXPECT_EQ(MusicStarts(), 2);
    EXPECT_LT(music->time(), 0.05f) << "on again starts from the beginning";
}

TEST_F(VolumeSwitchWorld, MusicButtonWithNeitherFaceShownDoesNothing) {
    StartRun();
    RunSeconds(0.05f);
    // The button goes by the face that is shown, so with both hidden there is no state to switch
    // from and the stored text stays "False".
    Settings()->MusicOn->SetActive(false);
    Settings()->MusicOff->SetActive(false);
    Settings()->ControlMusic_Volume();
    EXPECT_EQ(PlayerPrefs::GetString("MusicVolume"), "False");
    EXPECT_FALSE(Sources()->MusicSource()->mute);
    EXPECT_FALSE(MusicOnShown());
    EXPECT_FALSE(MusicOffShown());
}

TEST_F(VolumeSwitchWorld, AllSoundsSwitchWritesOnlyItsOwnKey) {
    StartRun();
    RunSeconds(0.05f);
    // Gives "ButtonVolume" a known value first, so the check below can show that the all-sounds
    // switch left it alone.
    Sources()->controllButtonVolume(false);
    Sources()->controllAllSounds_Volume(true);
    EXPECT_TRUE(Sources()->MusicSource()->mute);
    EXPECT_TRUE(Sources()->ClickSource()->mute);
    EXPECT_EQ(PlayerPrefs::GetString("AllSoundsVolume"), "True");
    EXPECT_EQ(PlayerPrefs::GetString("MusicVolume"), "False");
    EXPECT_EQ(PlayerPrefs::GetString("ButtonVolume"), "False");

    StartRun();  // the next start follows "MusicVolume", not the all-sounds switch
    RunSeconds(0.05f);
    EXPECT_FALSE(Sources()->MusicSource()->mute);
    // The count starts from zero in the new run, so this one start belongs to the second launch.
    EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(VolumeSwitchWorld, ButtonSwitchAndClickUseTheSecondSource) {
    StartRun();
    RunSeconds(0.05f);
    Sources()->controllButtonVolume(true);
    EXPECT_TRUE(Sources()->ClickSource()->mute);
    EXPECT_FALSE(Sources()->MusicSource()->mute);
    EXPECT_EQ(PlayerPrefs::GetString("ButtonVolume"), "True");

    // Drops the start of the music from the record, so the click is its only entry.
    audio->ClearRecord();
    Sources()->ClickToPlayBtn();
    ASSERT_EQ(audio->Record().size(), 1u);
    EXPECT_EQ(audio->Record()[0].clipName, "click");
    EXPECT_EQ(audio->Record()[0].source, Sources()->ClickSource());
}

TEST_F(VolumeSwitchWorld, ReloadKeepsTheFirstSwitchObjectAndItsMusic) {
    StartRun();
    RunSeconds(0.05f);
    // Kept across the reload to show that the same object survives, not an equal new one.
    AudioSourcesScript* first = Sources();
    engine->LoadScene("knifegame");
    engine->RunFrame();
    RunSeconds(0.05f);
    EXPECT_EQ(Sources(), first);
    EXPECT_EQ(engine->FindObjectsOfType<AudioSourcesScript>().size(), 1u) << "the duplicate is gone";
    // The audio module is the same as before the reload, so its record still holds the first
    // start, and a second would show here.
    EXPECT_EQ(MusicStarts(), 1) << "the duplicate's start-up never fires";
    EXPECT_TRUE(MusicOnShown()) << "the new panel shows the stored face itself";
}
}  // namespace
