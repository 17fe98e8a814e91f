// A desktop or a phone may end a program that is out of sight or out of focus without another
// word: the run saves its progress the moment it gets there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/render/WindowEvent.h"
#include "tests/engine/FileTrouble.h"

namespace {
using namespace fileTrouble;

nlohmann::json SavedPrefs(const fs::path& data) {
    return nlohmann::json::parse(ReadBytes(data / "prefs.json"), nullptr, false);
}

TEST(ProgramOutOfSightTest, LosingFocusOrBeingHiddenSavesAtOnce) {
    const std::pair<const char*, WindowEvent::Type> moments[] = {
        {"the window loses focus", WindowEvent::Type::FocusLost},
        {"the window is minimised or the page hidden", WindowEvent::Type::Hidden},
    };
    for (const auto& [name, type] : moments) {
        SCOPED_TRACE(name);
        OwnedScratchFolder data{"out-of-sight"};
        ProgramOptions options;
        options.headless = true;
        options.mute = true;
        options.dataDir = data.Path().string();
        Program program(options);
        ASSERT_FALSE(program.Start());
        ASSERT_TRUE(program.Step());
        PlayerPrefs::SetInt("knife_COINS", 41);
        WindowEvent event;
        event.type = type;
        program.HandleWindowEvent(event);
        // The save starts there and then, and is written beside the game: no frame runs meanwhile.
        Engine::Current().GetModule<PreferencesModule>()->Store().WaitForSaves();
        const nlohmann::json saved = SavedPrefs(data.Path());
        ASSERT_TRUE(saved.is_object()) << ReadBytes(data / "prefs.json");
        EXPECT_EQ(saved.value("knife_COINS", 0), 41);
        EXPECT_EQ(program.Finish(), 0);
    }
}
}  // namespace
