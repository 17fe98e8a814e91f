/*
 * Carries one run's recording and replay from the options to the final check. Prepare settles
 * seed, clock and data folder before the game exists; Begin then fixes the device's time and
 * network and fills in the recorder's settings. From there BeforeFrame moves the driven clock,
 * with steps from real time or from the script, and passes them to the recorder if there is one.
 * At the end Write saves what the recorder gathered and Mismatch compares summaries. StopWatching
 * has to come after Write, which needs the recorder.
 */
#include "RunRecording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "ReplayScratchFolder.h"
#include "content/GameRun.h"
#include "engine/core/Core.h"
#include "engine/core/DrivenClock.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/RegularFile.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {
// What a frame without a recorded step takes: the headless clock's step.
constexpr nanoseconds kDefaultStep{16'666'667};
}  // namespace

// Looked at, never opened: the recording is written once, at the end, through the atomic
// writer, which replaces only a regular file and needs to write to its folder.
std::optional<std::string> RunRecording::RecordPathProblem(const fs::path& path) {
    const std::string named = "--record " + path.string();
    struct stat status {};
    // lstat judges a symbolic link itself, not its target, so a link to a regular file is refused
    // too.
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return named + " is a folder";
        if (!S_ISREG(status.st_mode))
            return named + " is " + RegularFile::KindOf(status.st_mode) + ", and only a regular file is replaced";
    } else if (errno != ENOENT) {
        // ENOENT is no problem yet: a new file is fine, and a missing folder, which gives the same
        // error, is caught below.
        return named + " cannot be written: " + std::strerror(errno);
    }
    // A bare name such as "run.txt" has an empty parent path, which stands for the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return named + " cannot be written: there is no folder " + folder.string();
    // Putting a new file into a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return named + " cannot be written: its folder " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

RunRecording::RunRecording() = default;

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
RunRecording::~RunRecording() = default;

// The replay comes first, so that PrepareRecord sees the seed and clock it chose and draws a seed
// only if there is still none. The seed is copied last because either step may set it.
std::optional<std::string> RunRecording::Prepare(const ProgramOptions& options, GameRunSettings& settings) {
    script = settings.script;
    if (auto refused = PrepareReplay(options, settings)) return refused;
    if (options.record) PrepareRecord(options, settings);
    seed = settings.seed;
    return std::nullopt;
}

std::optional<std::string> RunRecording::PrepareReplay(const ProgramOptions& options, GameRunSettings& settings) {
    const InputScript::Settings& recorded = script.settings;
    // Equal seeds pass: a file recorded with 7 accepts --seed 7 and refuses --seed 8.
    if (recorded.seed && options.seed && *recorded.seed != *options.seed)
        return "--seed " + std::to_string(*options.seed) + " differs from the seed " + std::to_string(*recorded.seed) +
               " the input file was recorded with";
    if (recorded.seed) settings.seed = recorded.seed;
    // A last frame is what marks the script as a recording to replay. Without one its seed, clock
    // and preferences still apply, but replaying() stays false.
    if (recorded.lastFrame) {
        if (options.autoplay) return "--autoplay would add its taps to the recorded run of the input file";
        replay = recorded;
    }
    if (recorded.clock == InputScript::Clock::Fixed) settings.fixedClock = true;
    if (recorded.clock == InputScript::Clock::Recorded) {
        // The same clock object goes to the settings, so what BeforeFrame advances is what the
        // engine is given to read.
        clock = std::make_shared<DrivenClock>();
        settings.fixedClock = false;
        settings.clock = clock;
    }
    if (recorded.preferences) return SeedPreferences(options, settings);
    return std::nullopt;
}

// A replay starts from the recorded preferences, and never over a player's saved ones.
std::optional<std::string> RunRecording::SeedPreferences(const ProgramOptions& options, GameRunSettings& settings) {
    fs::path folder;
    std::error_code error;
    if (options.dataDir) {
        folder = *options.dataDir;
        if (fs::exists(folder / "prefs.json", error))
            return "--data-dir " + folder.string() +
                   " already holds saved preferences, which replaying the input file would replace: give an empty "
                   "folder, or none";
        fs::create_directories(folder, error);
    } else {
        try {
            // Held by a member, so the folder lasts as long as this object. A failure to make it
            // becomes a refusal message like the others.
            scratchFolder = ReplayScratchFolder::Make();
        } catch (const fs::filesystem_error& e) {
            return e.what();
        }
        folder = scratchFolder->path();
        Log::Info("replaying on the recorded preferences in " + folder.string());
    }
    std::string problem;
    if (!AtomicFile::Write(folder / "prefs.json", *script.settings.preferences + "\n", problem))
        return "cannot write " + (folder / "prefs.json").string() + ": " + problem;
    settings.dataFolder = folder;
    return std::nullopt;
}

void RunRecording::PrepareRecord(const ProgramOptions& options, GameRunSettings& settings) {
    recordPath = *options.record;
    if (!settings.seed) settings.seed = std::random_device{}();
    // Headless and fixed-clock runs have no real frame times worth measuring, so they get no new
    // clock here.
    if (!options.headless && !settings.fixedClock) {
        clock = std::make_shared<DrivenClock>();
        settings.fixedClock = false;
        settings.clock = clock;
        measureRealTime = true;
    }
}

void RunRecording::Begin(GameRun& run) {
    // Comes before the recorder's settings are filled in below, since they read utcStart and the
    // device values held here.
    if (recordPath || script.settings.utcNanoseconds || script.settings.network) HoldDevice(run);
    // Measured from here, so the first frame's step leaves out the time spent building the game.
    lastReal = steady_clock::now();
    if (!recordPath) return;
    recorder = std::make_unique<InputRecorder>(run.input());
    InputScript::Settings& kept = recorder->settings();
    kept.seed = seed;
    kept.clock = clock ? InputScript::Clock::Recorded : InputScript::Clock::Fixed;
    kept.utcNanoseconds = duration_cast<nanoseconds>(utcStart.time_since_epoch()).count();
    kept.utcOffsetSeconds = static_cast<int32_t>(run.device().UtcOffset(utcStart).count());
    kept.network = run.device().InternetReachability();
    kept.preferences = StartingPreferences(run);
}

// UTC moves with the engine's real time, so a replay reads the same dates; the offset and the
// network stay as they were at the start.
void RunRecording::HoldDevice(GameRun& run) {
    DeviceModule& device = run.device();
    const InputScript::Settings& recorded = script.settings;
    utcStart =
        recorded.utcNanoseconds
            ? system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(*recorded.utcNanoseconds)))
            : system_clock::now();
    const seconds offset = recorded.utcOffsetSeconds ? seconds(*recorded.utcOffsetSeconds) : device.UtcOffset(utcStart);
    // Set even when nothing was recorded: the present network state is then frozen for the run.
    device.SetReachabilityOverride(recorded.network ? *recorded.network : device.InternetReachability());
    const Engine* engine = &run.engine();
    const system_clock::time_point start = utcStart;
    // With a start of 12:00:00 and 2.5 seconds of engine time, the device reads 12:00:02.5. The
    // lambda keeps a plain pointer, so the engine must outlive the device's use of this clock.
    device.SetClock([engine, start] {
        return start + duration_cast<system_clock::duration>(duration<double>(engine->time.realtimeSinceStartup));
    });
    // Ignores the time it is asked about, so a daylight-saving change during the run does not
    // shift the offset.
    device.SetUtcOffsetRule([offset](DeviceModule::UtcTime) { return offset; });
}

std::string RunRecording::StartingPreferences(GameRun& run) const {
    std::string problem;
    std::optional<std::string> text = RegularFile::Read(run.folders().data / "prefs.json", problem);
    // Parsing without exceptions gives a discarded value for broken text; that, and valid JSON
    // that is no object, such as a list, is recorded as an empty object.
    nlohmann::json values = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    if (values.is_discarded() || !values.is_object()) values = nlohmann::json::object();
    return values.dump();
}

void RunRecording::BeforeFrame(GameRun& run, bool resumed) {
    if (!clock) return;
    // The number of the frame about to run, under which its step and pause are recorded and looked
    // up.
    const uint64_t frame = run.engine().time.frameCount + 1;
    nanoseconds hidden{0}, step = kDefaultStep;
    if (measureRealTime) {
        // Back from hidden: an ordinary step, the rest was time away.
        const steady_clock::time_point now = steady_clock::now();
        const nanoseconds elapsed = duration_cast<nanoseconds>(now - lastReal);
        lastReal = now;
        // Back after 5 s: hidden is 4,983,333,333 ns and step 16,666,667 ns. Back after 10 ms:
        // hidden is held at 0 and step is the 10 ms. The two always add up to elapsed.
        hidden = resumed ? std::max(nanoseconds{0}, elapsed - kDefaultStep) : nanoseconds{0};
        step = elapsed - hidden;
    } else {
        if (auto pause = script.pauses.find(frame); pause != script.pauses.end()) hidden = nanoseconds(pause->second);
        if (auto recorded = script.frameSteps.find(frame); recorded != script.frameSteps.end())
            step = nanoseconds(recorded->second);
    }
    // Hidden time goes in before the resync and the step after it, so the engine counts just the
    // step as frame time.
    if (hidden.count() > 0) {
        clock->Advance(hidden);
        run.engine().ResyncClock();
        if (recorder) recorder->Pause(frame, hidden);
    }
    clock->Advance(step);
    if (recorder) recorder->FrameStep(frame, step);
}

std::optional<uint64_t> RunRecording::lastFrame() const { return replay ? replay->lastFrame : std::nullopt; }

bool RunRecording::Write(GameRun& run, const std::string& summary) {
    // With nothing to record this counts as success, and so does a call after StopWatching, which
    // would write nothing.
    if (!recordPath || !recorder) return true;
    const std::string text = recorder->Text(run.engine().time.frameCount, summary);
    if (!run.device().WriteAllBytes(recordPath->string(), std::vector<uint8_t>(text.begin(), text.end()))) return false;
    Log::Info("wrote " + recordPath->string());
    return true;
}

// A replay cut short (--frames, --stages, a quit) ends elsewhere and is not compared.
std::optional<std::string> RunRecording::Mismatch(GameRun& run, const std::string& summary) const {
    if (!replay || !replay->summary || run.engine().time.frameCount != replay->lastFrame) return std::nullopt;
    if (*replay->summary == summary) return std::nullopt;
    return "the replay does not end as the recording did: it was recorded ending with \"" + *replay->summary +
           "\" and now ends with \"" + summary + "\"";
}

void RunRecording::StopWatching() { recorder.reset(); }
