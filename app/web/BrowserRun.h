#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/platform/web/IndexedDbFolder.h"

struct EmscriptenVisibilityChangeEvent;

// One run of knifegame in a browser page: the program with the options of the page's query,
// its saves in IndexedDB, one frame per browser animation frame (RunFrame never blocks), paused
// while the tab is hidden. It reports to the page through window.knifeGame: state ("playing",
// "finished", "exited", "left" or "failed"), frame, game time, scene and the run's counts, and at
// the end the summary line, which also goes to the console. The page's events: "playing" once
// the first frame is about to run, "exited" after the exit dialog's YES.
class BrowserRun {
public:
    // Where the saves live in the browser's file system.
    static constexpr const char* kDataFolder = "/persistent/knifegame";

    explicit BrowserRun(std::vector<std::string> arguments);
    void Start();
    // Another tab took the game over: saves and stops as a finished run does.
    void Leave();

private:
    static void FrameThunk(void* self);
    static int OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* self);
    static void OnPageLeaving(void* self);
    void Frame();
    void FeedDevice();
    void Publish(const std::string& state);
    void End(const std::string& state);

    std::vector<std::string> arguments;
    std::unique_ptr<Program> program;
    IndexedDbFolder saves{kDataFolder};
    bool resyncClock = false;
    bool running = false;
};
