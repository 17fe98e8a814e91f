/*
 * Checks the comfort settings from both ends: what a saved reduced motion switch does to shakes
 * and flashes during play, and what pressing the switches leaves in the saved preferences. The
 * first test writes prefs.json itself and samples the effects frame by frame up to a stage break.
 * The second goes the other way, from taps on the settings card to the stored numbers, then to a
 * new game on the same folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/fx/CameraShake.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UIModule.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/ComfortSettings.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
// Ends in a slash so that a switch's name can be appended; one operand must be a std::string, as
// two C strings cannot be added.
constexpr const char* settingsCard = "Canvas/Home/Settings/Card/";

bool OnHomeScreen() {
    return GameManagerKnife::Instance() && UIManagerKnife::Instance() &&
           GameManagerKnife::Instance()->GameState() == GameState::Prepare &&
           UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy();
}

// A path that finds nothing counts as not shown, so a renamed element fails the expectation
// instead of dereferencing null.
bool Shown(const std::string& path) {
    RectTransform* element = UiProbe::Find(path);
    return element && element->gameObject()->activeInHierarchy();
}
}  // namespace

class ComfortScenario : public GameScenario {
protected:
    // A first start of a player whose saved switches are `saved`.
    void StartWith(const nlohmann::json& saved) {
        // The running game must end before the file is written, since its shutdown can save its
        // own preferences over it.
        game.reset();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the new run starts.
        std::ofstream(folder / "prefs.json") << saved.dump();
        NewRun();
    }

    // Plays with the built-in player up to the first stage break and a little past it, noting
    // whether the camera shook or the screen flashed on any frame.
    void PlayToTheFirstBreak(bool& shook, bool& flashed) {
        shook = flashed = false;
        bool broke = false;
        for (int frame = 0; frame < 1500 && !broke; ++frame) {
            game->RunFrames(1);
            // Effects are sampled before the state is checked, so the frame of the break counts
            // too; once true, a flag stays true.
            for (CameraShake* shake : Engine::Current().FindObjectsOfType<CameraShake>())
                shook = shook || shake->IsShaking();
            for (ScreenFlash* flash : Engine::Current().FindObjectsOfType<ScreenFlash>())
                flashed = flashed || flash->IsFlashing();
            const GameManagerKnife* manager = GameManagerKnife::Instance();
            broke = manager && manager->GameState() == GameState::FinishState;
        }
        // A failed assertion leaves only this helper; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(broke) << "the built-in player breaks the first target";
        game->RunFrames(5);
    }
};

TEST_F(ComfortScenario, ReducedMotionTakesEveryShakeAndFullScreenFlashAway) {
    struct Case {
        nlohmann::json saved;
        bool motion;
    };
    // No saved key must act like a stored 0: motion stays on. Only 1 turns it off.
    const std::vector<Case> cases = {
        {nlohmann::json::object(), true},
        {{{ComfortSettings::reducedMotionKey, 0}}, true},
        {{{ComfortSettings::reducedMotionKey, 1}}, false},
    };
    for (const Case& c : cases) {
        StartWith(c.saved);
        bool shook = false, flashed = false;
        PlayToTheFirstBreak(shook, flashed);
        EXPECT_EQ(shook, c.motion) << c.saved.dump();
        EXPECT_EQ(flashed, c.motion) << c.saved.dump();
    }
}

// The switches are pressed on the settings page as a player would, and read back by a new
// start of the game on the same data folder.
TEST_F(ComfortScenario, TheComfortSwitchesPersistUnderTheirKeys) {
    game.reset();
    game = std::make_unique<HeadlessGame>(folder, RealSceneData(), false, 7, screen);
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    UiProbe::Tap(*game, "Canvas/Home/Home page/Settings");
    game->RunFrames(20);
    ASSERT_TRUE(Shown(std::string(settingsCard) + "Vibration on")) << "vibration starts on";
    ASSERT_TRUE(Shown(std::string(settingsCard) + "Reduced motion off")) << "reduced motion starts off";
    UiProbe::Tap(*game, std::string(settingsCard) + "Vibration on");
    UiProbe::Tap(*game, std::string(settingsCard) + "Reduced motion off");
    game->RunFrames(2);
    EXPECT_TRUE(Shown(std::string(settingsCard) + "Vibration off"));
    EXPECT_TRUE(Shown(std::string(settingsCard) + "Reduced motion on"));

    game.reset();
    const nlohmann::json stored = nlohmann::json::parse(std::ifstream(folder / "prefs.json"));
    // The fallback -1 matches neither expected number, so a key that was never written fails here.
    EXPECT_EQ(stored.value(ComfortSettings::vibrationKey, -1), 0);
    EXPECT_EQ(stored.value(ComfortSettings::reducedMotionKey, -1), 1);

    game = std::make_unique<HeadlessGame>(folder, RealSceneData(), false, 7, screen);
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    EXPECT_FALSE(ComfortSettings::Vibration());
    EXPECT_TRUE(ComfortSettings::ReducedMotion());
    UiProbe::Tap(*game, "Canvas/Home/Home page/Settings");
    game->RunFrames(20);
    EXPECT_TRUE(Shown(std::string(settingsCard) + "Vibration off"));
    EXPECT_TRUE(Shown(std::string(settingsCard) + "Reduced motion on"));
}
