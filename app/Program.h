#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "ProgramOptions.h"
#include "RunSummary.h"

class DeviceModule;
class Engine;
class RunTally;
struct SceneData;
class InputModule;
class PreferenceStore;
class RenderModule;
class Window;
struct WindowEvent;

// One run of knifegame: builds the engine and its modules from the options, then plays frames
// in a window (real clock, paced by the display) or headless (fixed clock, drawing only the
// frames that are written out) until the frame limit, a quit or a stop signal.
class Program {
public:
    explicit Program(ProgramOptions options);
    ~Program();

    // The process exit status.
    int Run();
    // Run() in steps, for a host that owns the loop (the browser's main loop): Begin, then
    // PlayWindowedFrame until it returns false, then Finish. Begin's status is set on failure.
    std::optional<int> Begin();
    bool PlayWindowedFrame();
    void Finish();
    // The game adds its own pairs before the run ends.
    RunSummary& summary() { return runSummary; }

private:
    void Start();
    void RunHeadless();
    void RunWindowed();
    void HandleWindowEvent(const WindowEvent& event);
    void FeedInput(const WindowEvent& event);
    void FollowPlayAreaSize();
    bool ShouldStop() const;
    void StartGame();
    void RequestCapturesFor(uint64_t frame);
    void WriteCapturesOf(uint64_t frame);
    void WriteFinalScreenshot();
    void SaveScreenshotToDataFolder();
    void WritePng(const std::string& path);
    void RememberWindowSize();

    ProgramOptions options;
    RunSummary runSummary;
    std::filesystem::path dataFolder;
    PreferenceStore* preferences = nullptr;  // owned by the engine's PreferencesModule
    std::unique_ptr<Engine> engine;
    InputModule* input = nullptr;
    DeviceModule* device = nullptr;
    RenderModule* render = nullptr;
    RunTally* tally = nullptr;
    std::unique_ptr<SceneData> sceneData;  // validated before the window opens
    bool quit = false;
    bool screenshotKeyPressed = false;
    bool paused = false;
};
