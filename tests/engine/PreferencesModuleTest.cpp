#include "engine/platform/PreferencesModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FileTrouble.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
// A headless engine (fixed 60 Hz clock) with the preference module on a scratch folder.
class PreferencesModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineOptions{});
        prefs = engine->AddModule(std::make_unique<PreferencesModule>(folder));
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(folder);
    }

    // What a process started now would read: the file on the disk, not the store in memory.
    std::optional<int> OnDisk(const std::string& key) const {
        std::ifstream in(folder / "prefs.json");
        if (!in) return std::nullopt;
        std::stringstream bytes;
        bytes << in.rdbuf();
        const nlohmann::json saved = nlohmann::json::parse(bytes.str(), nullptr, false);
        if (!saved.is_object() || !saved.contains(key)) return std::nullopt;
        return saved[key].get<int>();
    }

    // Frames until `key` holds `value` on the disk; nothing when it does not within `limit` frames.
    // Each frame's saves are waited for, however slow the disk: the count is of frames, not time.
    std::optional<int> FramesUntilSaved(const std::string& key, int value, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine->RunFrame();
            prefs->Store().WaitForSaves();
            if (OnDisk(key) == value) return frame;
        }
        return std::nullopt;
    }

    const fs::path folder = ScratchFolder("prefs-module");
    std::unique_ptr<Engine> engine;
    PreferencesModule* prefs = nullptr;
};

constexpr int framesPerSecond = 60;
constexpr int delayFrames = static_cast<int>(PreferencesModule::saveDelaySeconds * framesPerSecond);

TEST_F(PreferencesModuleTest, AChangeReachesTheDiskShortlyAfterwardsWithoutASceneLoadOrAQuit) {
    engine->RunFrame();
    PlayerPrefs::SetInt("knife_COINS", 7);
    const std::optional<int> frames = FramesUntilSaved("knife_COINS", 7);
    ASSERT_TRUE(frames) << "never saved";
    EXPECT_GE(*frames, delayFrames - 1) << "changes of one moment are gathered into one write";
    EXPECT_LE(*frames, delayFrames + 2);
    EXPECT_FALSE(prefs->Store().IsDirty());
}

// A coin every frame (the gift's flight) must not hold the write back until it stops.
TEST_F(PreferencesModuleTest, ASteadyStreamOfChangesIsStillSavedAtTheSamePace) {
    int coins = 0;
    std::optional<int> savedAt;
    for (int frame = 1; frame <= 3 * delayFrames && !savedAt; ++frame) {
        PlayerPrefs::SetInt("knife_COINS", ++coins);
        engine->RunFrame();
        prefs->Store().WaitForSaves();
        if (OnDisk("knife_COINS").value_or(0) > 0) savedAt = frame;
    }
    ASSERT_TRUE(savedAt) << "a stream of changes was never saved";
    EXPECT_LE(*savedAt, delayFrames + 2);
}

TEST_F(PreferencesModuleTest, PersistNowStartsTheWriteWithoutWaitingForTheDelay) {
    engine->RunFrame();
    PlayerPrefs::SetInt("MutePreference", 1);
    prefs->PersistNow();
    prefs->Store().WaitForSaves();  // no frame runs meanwhile
    EXPECT_EQ(OnDisk("MutePreference"), 1);
}

// The saves of play run beside the frames; the quit waits for the one on its way and writes
// what changed after it.
TEST_F(PreferencesModuleTest, TheQuitWaitsForTheSaveOnItsWayAndKeepsWhatCameAfter) {
    engine->RunFrame();
    PlayerPrefs::SetInt("knife_COINS", 5);
    prefs->PersistNow();
    PlayerPrefs::SetInt("HIGHESTSTATE", 9);
    prefs->Quitting();
    EXPECT_EQ(OnDisk("knife_COINS"), 5);
    EXPECT_EQ(OnDisk("HIGHESTSTATE"), 9);
    EXPECT_FALSE(prefs->LastSaveFailed());
}

// A save that fails beside the frames says so once, on the main thread, and the values wait in
// memory for the next try, which comes after the usual delay.
TEST_F(PreferencesModuleTest, AFailedSaveInTheBackgroundWarnsOnceAndIsTriedAgainAfterTheDelay) {
    std::vector<std::string> warnings;
    Log::SetSink([&warnings](Log::Level level, const std::string& message) {
        if (level == Log::Level::Warning) warnings.push_back(message);
    });
    engine->RunFrame();
    PlayerPrefs::SetInt("knife_COINS", 100);
    prefs->PersistNow();
    prefs->Store().WaitForSaves();
    ASSERT_EQ(OnDisk("knife_COINS"), 100);

    std::optional<fileTrouble::ScopedFileSizeLimit> fullDisk(std::in_place, 16);
    PlayerPrefs::SetInt("knife_COINS", 250);
    prefs->PersistNow();
    for (int frame = 0; frame < 3 * delayFrames; ++frame) {  // tried again meanwhile, and failing again
        engine->RunFrame();
        prefs->Store().WaitForSaves();
    }
    EXPECT_EQ(OnDisk("knife_COINS"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("knife_COINS"), 250);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the next save tries again"), std::string::npos) << warnings[0];

    fullDisk.reset();
    const std::optional<int> frames = FramesUntilSaved("knife_COINS", 250);
    ASSERT_TRUE(frames) << "never tried again";
    EXPECT_LE(*frames, delayFrames + 2);
    EXPECT_FALSE(prefs->Store().IsDirty());
    EXPECT_EQ(warnings.size(), 1u);
    Log::SetSink({});
}
}  // namespace
