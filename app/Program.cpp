#include "Program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/GameRun.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Core.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/InputScriptError.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/platform/StampedPath.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/DesktopShareSheet.h"

namespace {
// An input file the game cannot run with stops the program like a bad option does.
constexpr int kBadInputStatus = 2;
constexpr int kFileNotWrittenStatus = 1;
constexpr int kReplayMismatchStatus = 3;
constexpr int kHiddenPollMs = 100;

int RefuseInput(const std::exception& bad) {
    std::fprintf(stderr, "knifegame: %s\n", bad.what());
    return kBadInputStatus;
}

GameRunSettings SettingsFor(const ProgramOptions& options) {
    GameRunSettings settings;
    if (options.dataDir) settings.dataFolder = *options.dataDir;
    settings.headless = options.headless;
    if (options.fixedClock) settings.fixedClock = true;
    settings.fullscreen = options.fullscreen;
    // Without a known last frame, every frame may be the one --screenshot keeps.
    settings.renderAll = options.renderAll || (options.screenshot && !options.frames);
    settings.mute = options.mute;
    settings.openUrls = !options.headless;
    settings.seed = options.seed;
    if (options.size) settings.size = Vector2{float(options.size->width), float(options.size->height)};
    if (options.safeArea)
        settings.safeArea = Rect{float(options.safeArea->x), float(options.safeArea->y), float(options.safeArea->width),
                                 float(options.safeArea->height)};
    settings.withAutoPlayer = options.autoplay;
    if (options.timingErrorMs) settings.autoPlayerTimingError = *options.timingErrorMs / 1000.0f;
    settings.sceneDataSource = options.sceneData.value_or("");
    settings.shareSheet =
        options.shareSheet ? options.shareSheet : [] { return std::make_unique<DesktopShareSheet>(); };
    return settings;
}
}  // namespace

Program::Program(ProgramOptions o) : options(std::move(o)) {}

Program::~Program() {
    recording.StopWatching();
    run.reset();
}

int Program::Run() {
    if (std::optional<int> refused = Start()) return *refused;
    while (Step()) WaitForNextFrame();
    return Finish();
}

std::optional<int> Program::Start() {
    GameRunSettings settings = SettingsFor(options);
    GameRun::ApplyIdentity(settings.identity);
    Log::SetVerbose(options.verbose);
    StopSignal::Install();
    // SDL's default audio driver probing adds ~100 ms at exit; headless runs need no sound.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::optional<int> refused = CheckAssetsFolder()) return refused;
    if (options.assetsDir) Assets::SetRoot(*options.assetsDir);
    // The scene data's default file sits among the assets: their lookup is set by now.
    SceneData data;
    // Looked at before the data folder is made: a refused run leaves nothing behind.
    if (std::optional<std::string> refused =
            options.record ? RunRecording::RecordPathProblem(*options.record) : std::nullopt) {
        std::fprintf(stderr, "knifegame: %s\n", refused->c_str());
        return kBadInputStatus;
    }
    if (std::optional<int> refused = CheckDataFolder()) return refused;
    if (std::optional<int> refused = LoadInputs(settings, data)) return refused;
    if (std::optional<std::string> refused = recording.Prepare(options, settings)) {
        std::fprintf(stderr, "knifegame: %s\n", refused->c_str());
        return kBadInputStatus;
    }
    run = std::make_unique<GameRun>(std::move(settings), std::move(data));
    recording.Begin(*run);
    return std::nullopt;
}

// Without it the first message would name the first picture of the scene data, not the folder.
std::optional<int> Program::CheckAssetsFolder() const {
    if (!options.assetsDir) return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_directory(*options.assetsDir, error)) return std::nullopt;
    const bool there = std::filesystem::exists(*options.assetsDir, error);
    std::fprintf(stderr, "knifegame: --assets %s: %s\n", options.assetsDir->c_str(),
                 there ? "not a folder" : "there is no such folder");
    return kBadInputStatus;
}

// A data folder that cannot be one (a file stands at its path or on the way to it) would
// only keep the run's progress in memory: refused before anything opens.
std::optional<int> Program::CheckDataFolder() const {
    if (!options.dataDir) return std::nullopt;
    const std::filesystem::path folder = *options.dataDir;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error)) return std::nullopt;
    const std::string why = error ? error.message() : "Not a directory";
    std::fprintf(stderr, "knifegame: --data-dir %s cannot be used as a folder: %s\n", folder.c_str(), why.c_str());
    return kBadInputStatus;
}

// Every file the run reads is checked before anything opens.
std::optional<int> Program::LoadInputs(GameRunSettings& settings, SceneData& data) {
    const std::string sceneDataFile =
        options.sceneData ? *options.sceneData : SceneContext::DefaultSceneDataFile().string();
    try {
        data = SceneDataLoader::LoadFile(sceneDataFile, Assets::Root());
        if (options.inputFile) settings.script = InputScript::Load(*options.inputFile);
    } catch (const SceneDataError& bad) {
        return RefuseInput(bad);
    } catch (const InputScriptError& bad) {
        return RefuseInput(bad);
    }
    return std::nullopt;
}

bool Program::ShouldStop() const {
    if (quit || run->engine().QuitRequested() || StopSignal::Requested()) return true;
    if (options.stages && run->tally().stages() >= *options.stages) return true;
    // A replayed recording ends where it ended, unless the command line bounds it.
    std::optional<uint64_t> lastFrame = options.frames ? options.frames : recording.lastFrame();
    return lastFrame && run->engine().time.frameCount >= *lastFrame;
}

bool Program::Step() {
    if (ShouldStop() || !PollWindow()) return false;
    // Minimised or hidden: no frames, and no jump in time when it comes back.
    if (Window* window = run->render().window(); window && window->IsHidden()) {
        paused = true;
        return true;
    }
    const bool resumed = paused;
    if (paused) {
        run->engine().ResyncClock();
        paused = false;
    }
    recording.BeforeFrame(*run, resumed);
    uint64_t frame = run->engine().time.frameCount + 1;
    RequestCapturesFor(frame);
    if (screenshotKeyPressed) run->render().RequestCapture();
    run->RunFrame();
    WriteCapturesOf(frame);
    if (screenshotKeyPressed) SaveScreenshotToDataFolder();
    screenshotKeyPressed = false;
    return !ShouldStop();
}

// False when the window was closed.
bool Program::PollWindow() {
    Window* window = run->render().window();
    if (!window) return true;
    for (const WindowEvent& event : window->PollEvents()) HandleWindowEvent(event);
    return !quit;
}

// A hidden window sleeps until something happens to it. A display that waits for its refresh
// paces the loop itself; otherwise the device's rate does.
void Program::WaitForNextFrame() {
    Window* window = run->render().window();
    if (!window) return;
    if (paused) window->WaitForEvent(kHiddenPollMs);
    else if (!run->render().vsynced())
        std::this_thread::sleep_until(pacer.Next(run->device().targetFrameRate(), FramePacer::Clock::now()));
}

void Program::FeedInput(const WindowEvent& event) {
    InputModule& input = run->input();
    using Type = WindowEvent::Type;
    switch (event.type) {
        case Type::PointerDown: input.PointerDown(event.viewport, event.fromTouch); break;
        case Type::PointerUp: input.PointerUp(event.viewport, event.fromTouch); break;
        case Type::PointerMove: input.PointerMove(event.viewport, event.fromTouch); break;
        case Type::TouchDown: input.TouchDown(event.viewport, event.finger); break;
        case Type::TouchUp: input.TouchUp(event.viewport, event.finger); break;
        case Type::TouchMove: input.TouchMove(event.viewport, event.finger); break;
        case Type::Wheel: input.Wheel(event.wheel); break;
        case Type::KeyDown: input.KeyDown(event.key); break;
        case Type::KeyUp: input.KeyUp(event.key); break;
        default: break;
    }
}

namespace {
// Alt+Enter belongs to the window: it must not also reach the game, where Enter throws.
bool IsAltEnter(const WindowEvent& event) {
    return event.type == WindowEvent::Type::KeyDown && event.alt && (event.key == "return" || event.key == "enter");
}
}  // namespace

void Program::HandleWindowEvent(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    // A replay is the recording's input alone.
    if (!IsAltEnter(event) && !recording.replaying()) FeedInput(event);
    switch (event.type) {
        case Type::Quit: quit = true; break;
        case Type::KeyDown:
            if (event.repeat) break;
            if (event.key == "f11" || IsAltEnter(event)) run->render().window()->ToggleFullscreen();
            if (event.key == "f12") screenshotKeyPressed = true;
            break;
        case Type::Resized: run->RememberWindowSize(); break;
        case Type::Hidden:
        case Type::FocusLost: run->engine().GetModule<PreferencesModule>()->PersistNow(); break;
        default: break;
    }
}

void Program::RequestCapturesFor(uint64_t frame) {
    bool lastFrame = options.frames && frame == *options.frames;
    if (options.captures.count(frame) || (options.screenshot && lastFrame)) run->render().RequestCapture();
    // In a window an unbounded run keeps each frame, since any may be the last.
    else if (options.screenshot && !options.frames && !options.headless) run->render().RequestCapture();
}

void Program::WriteCapturesOf(uint64_t frame) {
    auto capture = options.captures.find(frame);
    if (capture == options.captures.end()) return;
    if (!WritePng(capture->second)) pictureFailed = true;
}

// Captures of the same frame have already taken the kept copy: then the frame is read again.
bool Program::WritePng(const std::string& path) {
    CapturedFrame frame = run->render().TakeCapturedFrame();
    if (frame.empty()) frame = run->render().ReadFrame();
    try {
        PngWriter::Write(path, frame);
        Log::Info("wrote " + path);
        return true;
    } catch (const std::exception& e) {
        Log::Warning(e.what());
        return false;
    }
}

// F12: a picture the player asked for; a failure is reported and does not end the run badly.
void Program::SaveScreenshotToDataFolder() {
    std::error_code error;
    std::filesystem::create_directories(run->folders().data, error);
    // Two presses within a second keep both pictures; stdout carries only the summary line.
    const std::string path = StampedPath::Unused((run->folders().data / "screenshot-").string(), ".png").string();
    if (WritePng(path)) std::fprintf(stderr, "screenshot saved: %s\n", path.c_str());
}

void Program::WriteFinalScreenshot() {
    if (options.screenshot && !WritePng(*options.screenshot)) pictureFailed = true;
}

int Program::Finish() {
    WriteFinalScreenshot();
    const RunTally& tally = run->tally();
    runSummary.Set("stages", tally.stages());
    runSummary.Set("bosses", tally.bosses());
    runSummary.Set("throws", tally.throws());
    runSummary.Set("fails", tally.fails());
    runSummary.Set("coins", tally.coinsWon());
    runSummary.Set("frames", static_cast<long long>(run->engine().time.frameCount));
    runSummary.SetDecimal("seconds", run->engine().time.time);
    const std::string summaryLine = runSummary.ToString();
    recordFailed = !recording.Write(*run, summaryLine);
    const std::optional<std::string> mismatch = recording.Mismatch(*run, summaryLine);
    run->RememberWindowSize();
    run->engine().Shutdown();  // the preferences module saves what is dirty
    std::printf("%s\n", summaryLine.c_str());
    std::fflush(stdout);
    if (mismatch) Log::Warning(*mismatch);
    const bool progressLost = run->engine().GetModule<PreferencesModule>()->LastSaveFailed();
    if (pictureFailed || recordFailed || progressLost) return kFileNotWrittenStatus;
    return mismatch ? kReplayMismatchStatus : 0;
}
