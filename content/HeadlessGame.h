#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class AutoPlayer;
class InputModule;
class PreferencesModule;
class RunTally;
struct SceneData;

// One headless run of the whole game over a data folder, as the program sets it up without a
// window: preferences, input, device, physics, a headless renderer, the UI, silent audio, the
// run tally and the game's scenes, opened at once. The autoplayer, when asked for, plays only
// while `autoplay` is on. Scenario tests and benchmarks build their runs with it.
class HeadlessGame {
public:
    // The play area in pixels and the safe area the device reports (the whole screen if none).
    struct Screen {
        Vector2 size{540, 960};
        std::optional<Rect> safeArea;
    };

    HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                 uint32_t seed = 7);
    HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer, uint32_t seed,
                 Screen screen);
    ~HeadlessGame();

    Engine& engine() { return *runEngine; }
    RunTally& tally() { return *runTally; }
    InputModule& input() { return *inputModule; }

    void RunFrames(int count);
    // Runs frames until `done` holds or `limit` frames have passed; true when it held.
    template <class Condition>
    bool RunUntil(Condition done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            runEngine->RunFrame();
        }
        return done();
    }

    bool autoplay = true;

private:
    class SwitchedPlayer;

    std::unique_ptr<Engine> runEngine;
    RunTally* runTally = nullptr;
    InputModule* inputModule = nullptr;
};
