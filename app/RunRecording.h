#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ProgramOptions.h"
#include "content/GameRunSettings.h"

class DrivenClock;
class GameRun;
class InputRecorder;
class ReplayScratchFolder;

// The program's side of --record and of replaying what it wrote. A recorded run keeps what
// replaying needs: the seed (one is drawn when none is given), the clock (a window's measured
// frame steps drive the engine through a DrivenClock, so the recording and its replay read the
// same times), the device's UTC clock and offset and its network as at the start (then held),
// the saved preferences it started from, every input event, its last frame and its summary.
//
// A replay takes all of that from the input file. It never replaces saved preferences: they go
// to a fresh temporary folder, or to an --data-dir that holds none yet. The window's own input
// is set aside while a recording replays.
class RunRecording {
public:
    RunRecording();
    ~RunRecording();

    // Before the game is built, with the input file already in `settings.script`: refuses what
    // cannot work (a message), otherwise fills in the seed, the clock and the data folder.
    std::optional<std::string> Prepare(const ProgramOptions& options, GameRunSettings& settings);
    // Once the game is built, before its first frame: the device as recorded, and the recorder.
    void Begin(GameRun& run);
    // Before each frame: the frame's real step (and time hidden, when the window comes back).
    void BeforeFrame(GameRun& run, bool resumed);

    // Why --record cannot write `path` (a folder, link, FIFO, device or socket there, or a folder
    // that is missing or not writable), found without opening anything; nothing when it can.
    // The program asks before anything else is made or opened.
    static std::optional<std::string> RecordPathProblem(const std::filesystem::path& path);

    bool replaying() const { return replay.has_value(); }
    // A replayed recording stops where the recording stopped.
    std::optional<uint64_t> lastFrame() const;
    // Writes the recording (if one was asked for) as a whole, with the run's summary line; false,
    // with a warning, on failure.
    bool Write(GameRun& run, const std::string& summary);
    // A replay that played to the recording's end and did not end with the summary recorded
    // (the game or its data changed since, or the file was edited): a warning that shows both.
    std::optional<std::string> Mismatch(GameRun& run, const std::string& summary) const;
    // Lets go of the game's input module: before the game goes (the scratch folder goes after it).
    void StopWatching();

private:
    std::optional<std::string> PrepareReplay(const ProgramOptions& options, GameRunSettings& settings);
    void PrepareRecord(const ProgramOptions& options, GameRunSettings& settings);
    std::optional<std::string> SeedPreferences(const ProgramOptions& options, GameRunSettings& settings);
    void HoldDevice(GameRun& run);
    std::string StartingPreferences(GameRun& run) const;

    std::optional<std::filesystem::path> recordPath;
    std::optional<uint32_t> seed;
    std::optional<InputScript::Settings> replay;  // the recording being replayed
    InputScript script;                           // its frame steps and pauses
    std::shared_ptr<DrivenClock> clock;           // set when real time is driven by us
    bool measureRealTime = false;                 // recording a window: steps come from the real clock
    std::chrono::steady_clock::time_point lastReal;
    std::chrono::system_clock::time_point utcStart;
    std::unique_ptr<ReplayScratchFolder> scratchFolder;  // a replay's preferences, removed at the end
    std::unique_ptr<InputRecorder> recorder;
};
