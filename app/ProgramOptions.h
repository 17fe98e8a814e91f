#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ShareSheet.h"

// What the command line asked for.
struct ProgramOptions {
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    bool headless = false;
    std::optional<uint64_t> frames;            // stop after this many frames
    std::optional<uint32_t> seed;              // replayable runs
    std::optional<std::string> screenshot;     // PNG of the last drawn frame
    std::optional<std::string> dataDir;        // preferences and screenshots
    std::optional<std::string> assetsDir;      // art and sounds
    std::optional<Size> size;                  // headless frame / initial window size
    std::optional<Area> safeArea;              // play-area pixels, origin bottom-left
    std::optional<std::string> inputFile;      // scripted presses
    std::optional<std::string> record;         // the run's presses, written as a script that replays it
    std::map<uint64_t, std::string> captures;  // frame number -> PNG file
    bool renderAll = false;
    bool fullscreen = false;
    bool mute = false;
    bool verbose = false;
    // Read by the game.
    bool autoplay = false;
    std::optional<int> timingErrorMs;  // the built-in player throws like a person
    std::optional<int> stages;
    std::optional<std::string> sceneData;

    // Set by a host program rather than the command line (the browser's page).
    // Fixed-step game time in a window too, one step per drawn frame.
    bool fixedClock = false;
    // The platform's share sheet; unset: the desktop chooser.
    std::function<std::unique_ptr<ShareSheet>()> shareSheet;
};
