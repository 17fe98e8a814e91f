#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "content/GameRun.h"
#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class InputModule;
class RunTally;
struct SceneData;

// One headless run of the whole game over a data folder, wired exactly as the program wires
// it (GameRun): fixed-step clock, a headless renderer, silent audio, the desktop share sheet,
// seeded random numbers. The autoplayer, when asked for, plays only while `autoplay` is on.
// Scenario tests and benchmarks build their runs with it.
class HeadlessGame {
    GameRun run;  // first: `autoplay` refers into it

public:
    // The frame in pixels and the safe area the device reports (the whole screen if none).
    struct Screen {
        Vector2 size{540, 960};
        std::optional<Rect> safeArea;
    };

    HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                 uint32_t seed = 7);
    HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer, uint32_t seed,
                 Screen screen);

    Engine& engine() { return run.engine(); }
    RunTally& tally() { return run.tally(); }
    InputModule& input() { return run.input(); }

    void RunFrames(int count);
    // Runs frames until `done` holds or `limit` frames have passed; true when it held.
    template <class Condition>
    bool RunUntil(Condition done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            run.RunFrame();
        }
        return done();
    }

    // The built-in player's switch (see GameRun::autoplay).
    bool& autoplay;
};
