#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ClockSource.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/platform/ApplicationIdentity.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ShareSheet.h"
#include "engine/ui/UiFont.h"

// How one run of the game is set up: what the program's command line decided, or what a test
// or benchmark asks for. The defaults are a headless, silent, deterministic run.
struct GameRunSettings {
    // The headless frame, and the first window of a run that remembers none.
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

    ApplicationIdentity identity{"knifegame", "Knife by Fernhollow", "com.fernhollow.knifegame"};
    // The labels' rounded face; KNIFE_FONT names another font file.
    UiFont font{"Comfortaa", "KNIFE_FONT"};
    // The folder for preferences and the cache (--data-dir); else the XDG folders of the identity.
    std::optional<std::filesystem::path> dataFolder;

    // Fixed-step clock and an in-memory software frame; otherwise a window and the real clock.
    bool headless = true;
    // The clock when not the mode's own: fixed steps (true) or real time (false, read from
    // `clock` when set: a recorded run's frame times).
    std::optional<bool> fixedClock;
    std::shared_ptr<const ClockSource> clock;
    bool fullscreen = false;
    // Headless: draw every frame, not only those something reads.
    bool renderAll = false;
    // Silent audio device (headless runs are always silent).
    bool mute = true;
    // OpenURL hands addresses to the desktop (windowed runs).
    bool openUrls = false;
    // Random numbers and ticks replay from this seed.
    std::optional<uint32_t> seed;
    // Headless frame / first window size in pixels. Unset: 540 x 960 headless, the remembered
    // size in a window.
    std::optional<Vector2> size;
    // The safe area the device reports, in play-area pixels from the bottom left (else the screen).
    std::optional<Rect> safeArea;

    // Keys and pad buttons that throw as a tap does (and never click a button).
    std::vector<std::string> throwKeys{"space", "return", "enter", "pad a"};

    // The built-in player taps through the input module (see GameRun::autoplay).
    bool withAutoPlayer = false;
    // Set: it throws like a person, off by a normal timing error of this many seconds (standard
    // deviation), seeded with `seed`.
    std::optional<float> autoPlayerTimingError;
    InputScript script;
    // The scene data's file name, for messages.
    std::string sceneDataSource;
    // The platform's share sheet, installed for the run; none: sharing logs a warning.
    std::function<std::unique_ptr<ShareSheet>()> shareSheet;
};
