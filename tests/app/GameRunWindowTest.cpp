/*
 * Builds a whole game run with a real window object and checks that the window's screen saver
 * state follows the device's sleep setting. The fixture gives each test its own data folder and
 * run, and takes both down afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameRun.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/platform/DeviceModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

// The wiring's window, on SDL's dummy video driver (no display needed).
class GameRunWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the run is built, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        folder = ScratchFolder("window");
        GameRunSettings settings;
        settings.headless = false;
        settings.dataFolder = folder;
        run = std::make_unique<GameRun>(settings,
                                        SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string()));
    }
    void TearDown() override {
        // The run goes first, while its data folder and the driver setting still exist.
        run.reset();
        unsetenv("SDL_VIDEODRIVER");
        fs::remove_all(folder);
    }

    fs::path folder;
    std::unique_ptr<GameRun> run;
};

TEST_F(GameRunWindowTest, TheScreenSaverFollowsTheDevicesSleepSetting) {
    Window* window = run->render().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ScreenSaverAllowed()) << "the system's setting until the game asks";
    run->RunFrame();
    run->RunFrame();
    EXPECT_FALSE(window->ScreenSaverAllowed()) << "the game keeps the screen on while it runs";
    // No frame runs between this call and the check, so the change must reach the window at once.
    run->device().SetSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_TRUE(window->ScreenSaverAllowed());
}
