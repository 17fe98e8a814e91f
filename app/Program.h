#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "FramePacer.h"
#include "ProgramOptions.h"
#include "RunRecording.h"
#include "RunSummary.h"
#include "content/GameRunSettings.h"

class GameRun;
struct SceneData;
struct WindowEvent;

// One run of knifegame: checks every input file, wires the game (GameRun) from the options,
// then plays frames in a window (real clock, paced by the display or to the device's frame
// rate) or headless (fixed clock, drawing only the frames that are written out) until the frame
// or stage limit, a quit or a stop signal.
//
// Run() is the desktop's loop. A host with its own main loop (a browser) calls Start(), then
// Step() from each of its callbacks until it returns false, then Finish().
class Program {
public:
    explicit Program(ProgramOptions options);
    ~Program();

    // The process exit status.
    int Run();

    // Reads and checks the input files, then opens the window (or the headless frame) and the
    // game. A status when the run cannot start (2: a bad input file, like a bad option).
    std::optional<int> Start();
    // One frame (none while the window is hidden); never waits. False once the run should end.
    bool Step();
    // Writes the last screenshot and the recording, saves, prints the summary. The exit status: 1
    // when a picture or the recording asked for could not be written or the last save of the
    // preferences failed (the run's progress is lost); else 3 when a replayed recording did not
    // end with the summary it recorded (a warning shows both); else 0.
    int Finish();

    // A happening of the window, or of the page that hosts the run (Hidden when it goes out of
    // sight). Out of sight or out of focus, the preferences are saved at once: a desktop or a
    // phone may end the process without another word.
    void HandleWindowEvent(const WindowEvent& event);

    // The game adds its own pairs before the run ends.
    RunSummary& summary() { return runSummary; }

private:
    std::optional<int> CheckAssetsFolder() const;
    std::optional<int> CheckDataFolder() const;
    std::optional<int> LoadInputs(GameRunSettings& settings, SceneData& data);
    bool ShouldStop() const;
    bool PollWindow();
    void FeedInput(const WindowEvent& event);
    void RequestCapturesFor(uint64_t frame);
    void WriteCapturesOf(uint64_t frame);
    void WriteFinalScreenshot();
    void SaveScreenshotToDataFolder();
    bool WritePng(const std::string& path);
    // The desktop loop's pause between steps.
    void WaitForNextFrame();

    ProgramOptions options;
    RunSummary runSummary;
    RunRecording recording;  // outlives the game: a replay's scratch folder goes after it
    std::unique_ptr<GameRun> run;
    FramePacer pacer;
    bool quit = false;
    bool paused = false;
    bool screenshotKeyPressed = false;
    bool pictureFailed = false;
    bool recordFailed = false;
};
