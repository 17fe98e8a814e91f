#include "Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "content/AutoPlayer.h"
#include "content/GameScenes.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/DesktopShareSheet.h"
#include "engine/ui/UIModule.h"

namespace {
// Scene data the game cannot run with stops the program like a bad option does.
constexpr int kBadSceneDataStatus = 2;
constexpr int kDefaultWindowWidth = 540;
constexpr int kDefaultWindowHeight = 960;

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "knifegame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/knifegame";
    return std::filesystem::current_path() / "knifegame-data";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
}  // namespace

Program::Program(ProgramOptions o) : options(std::move(o)) {}

Program::~Program() = default;

int Program::Run() {
    if (std::optional<int> failed = Begin()) return *failed;
    if (options.headless) RunHeadless();
    else RunWindowed();
    Finish();
    return 0;
}

std::optional<int> Program::Begin() {
    Log::SetVerbose(options.verbose);
    StopSignal::Install();
    // SDL's default audio driver probing adds ~100 ms at exit; headless runs need no sound.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    dataFolder = options.dataDir ? std::filesystem::path(*options.dataDir) : DefaultDataFolder();
    if (options.assetsDir) Assets::SetRoot(*options.assetsDir);
    const std::string sceneDataFile =
        options.sceneData ? *options.sceneData : SceneContext::DefaultSceneDataFile().string();
    try {
        sceneData = std::make_unique<SceneData>(SceneDataLoader::LoadFile(sceneDataFile));
    } catch (const SceneDataError& bad) {
        std::fprintf(stderr, "knifegame: %s\n", bad.what());
        return kBadSceneDataStatus;
    }
    Start();
    return std::nullopt;
}

void Program::Start() {
    EngineOptions engineOptions;
    engineOptions.fixedClock = options.headless || options.fixedClock;
    if (options.seed) {
        engineOptions.randomSeed = *options.seed;
        engineOptions.tickSeed = *options.seed;
    }
    engine = std::make_unique<Engine>(engineOptions);
    // The one store of the data folder: the game's PlayerPrefs and the window size share it.
    preferences = &engine->AddModule(std::make_unique<PreferencesModule>(dataFolder))->Store();

    RenderSettings settings;
    settings.headless = options.headless;
    settings.fullscreen = options.fullscreen;
    // Without a known last frame, every frame may be the one --screenshot keeps.
    settings.renderAll = options.renderAll || (options.screenshot && !options.frames);
    if (options.size) settings.size = {float(options.size->width), float(options.size->height)};
    else if (!options.headless)
        settings.size = {float(preferences->GetInt("window.width", kDefaultWindowWidth)),
                         float(preferences->GetInt("window.height", kDefaultWindowHeight))};
    // The built-in player taps through the input module, so it comes before it.
    std::unique_ptr<InputModule> inputModule = std::make_unique<InputModule>(settings.size);
    if (options.autoplay) engine->AddModule(std::make_unique<AutoPlayer>(*inputModule));
    // Input first: the UI reads it in the same input step.
    input = engine->AddModule(std::move(inputModule));
    DeviceSettings deviceSettings;
    deviceSettings.dataDir = options.dataDir;
    deviceSettings.openUrls = !options.headless;
    device = engine->AddModule(std::make_unique<DeviceModule>(deviceSettings));
    if (options.safeArea)
        device->SetSafeArea({float(options.safeArea->x), float(options.safeArea->y), float(options.safeArea->width),
                             float(options.safeArea->height)});
    render = engine->AddModule(std::make_unique<RenderModule>(settings));
    // After the world renderer: the UI draws on top and takes its clicks after the input step.
    engine->AddModule(std::make_unique<UIModule>());
    bool silent = options.headless || options.mute;
    engine->AddModule(std::make_unique<AudioModule>(silent ? AudioOutput::Silent : AudioOutput::Device));
    ShareSheet::SetCurrent(std::make_unique<DesktopShareSheet>());
    FollowPlayAreaSize();
    if (options.inputFile) input->SetScript(InputScript::Load(*options.inputFile));

    StartGame();
}

void Program::StartGame() {
    engine->AddModule(std::make_unique<PhysicsModule>());
    tally = engine->AddModule(std::make_unique<RunTally>());
    GameScenes::Register(*engine,
                         std::make_shared<SceneContext>(std::move(*sceneData), options.sceneData.value_or("")));
    sceneData.reset();
    GameScenes::OpenFirstScene(*engine);
}

bool Program::ShouldStop() const {
    if (quit || engine->QuitRequested() || StopSignal::Requested()) return true;
    if (options.stages && tally->stages() >= *options.stages) return true;
    return options.frames && engine->time.frameCount >= *options.frames;
}

void Program::RunHeadless() {
    while (!ShouldStop()) {
        uint64_t frame = engine->time.frameCount + 1;
        RequestCapturesFor(frame);
        engine->RunFrame();
        WriteCapturesOf(frame);
    }
}

void Program::RunWindowed() {
    auto nextFrame = std::chrono::steady_clock::now();
    while (PlayWindowedFrame()) {
        // A renderer without vsync would spin: hold it near 60 frames per second.
        if (!render->vsynced()) {
            nextFrame = std::max(nextFrame + std::chrono::microseconds(16667),
                                 std::chrono::steady_clock::now() - std::chrono::milliseconds(50));
            std::this_thread::sleep_until(nextFrame);
        }
    }
}

bool Program::PlayWindowedFrame() {
    if (ShouldStop()) return false;
    Window* window = render->window();
    for (const WindowEvent& event : window->PollEvents()) HandleWindowEvent(event);
    if (quit) return false;
    // Minimised or hidden: no frames, and no jump in time when it comes back.
    if (window->IsHidden()) {
        paused = true;
        window->WaitForEvent(100);
        return true;
    }
    if (paused) {
        engine->ResyncClock();
        paused = false;
    }
    uint64_t frame = engine->time.frameCount + 1;
    RequestCapturesFor(frame);
    if (screenshotKeyPressed) render->RequestCapture();
    engine->RunFrame();
    FollowPlayAreaSize();
    WriteCapturesOf(frame);
    if (screenshotKeyPressed) SaveScreenshotToDataFolder();
    screenshotKeyPressed = false;
    return true;
}

void Program::FollowPlayAreaSize() {
    Vector2 size = render->FrameSize();
    input->SetPlayAreaPixels(size);
    device->SetScreen(static_cast<int>(size.x), static_cast<int>(size.y));
}

void Program::FeedInput(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    switch (event.type) {
        case Type::PointerDown: input->PointerDown(event.viewport, event.fromTouch); break;
        case Type::PointerUp: input->PointerUp(event.viewport, event.fromTouch); break;
        case Type::PointerMove: input->PointerMove(event.viewport, event.fromTouch); break;
        case Type::TouchDown: input->TouchDown(event.viewport, event.finger); break;
        case Type::TouchUp: input->TouchUp(event.viewport, event.finger); break;
        case Type::TouchMove: input->TouchMove(event.viewport, event.finger); break;
        case Type::Wheel: input->Wheel(event.wheel); break;
        case Type::KeyDown: input->KeyDown(event.key); break;
        case Type::KeyUp: input->KeyUp(event.key); break;
        default: break;
    }
}

void Program::HandleWindowEvent(const WindowEvent& event) {
    FeedInput(event);
    using Type = WindowEvent::Type;
    switch (event.type) {
        case Type::Quit: quit = true; break;
        case Type::KeyDown:
            if (event.repeat) break;
            if (event.key == "f11" || (event.key == "return" && event.alt)) render->window()->ToggleFullscreen();
            if (event.key == "f12") screenshotKeyPressed = true;
            break;
        case Type::Resized: RememberWindowSize(); break;
        default: break;
    }
}

void Program::RequestCapturesFor(uint64_t frame) {
    bool lastFrame = options.frames && frame == *options.frames;
    if (options.captures.count(frame) || (options.screenshot && lastFrame)) render->RequestCapture();
    // In a window an unbounded run keeps each frame, since any may be the last.
    else if (options.screenshot && !options.frames && !options.headless) render->RequestCapture();
}

void Program::WriteCapturesOf(uint64_t frame) {
    auto capture = options.captures.find(frame);
    if (capture == options.captures.end()) return;
    WritePng(capture->second);
}

void Program::WritePng(const std::string& path) {
    CapturedFrame frame = render->TakeCapturedFrame();
    if (frame.empty()) frame = render->ReadFrame();
    try {
        PngWriter::Write(path, frame);
        Log::Info("wrote " + path);
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

void Program::SaveScreenshotToDataFolder() {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    std::string path = (dataFolder / ("screenshot-" + Timestamp() + ".png")).string();
    WritePng(path);
    std::printf("screenshot saved: %s\n", path.c_str());
}

void Program::WriteFinalScreenshot() {
    if (!options.screenshot) return;
    // Captures of the same frame have already taken the kept copy: read the frame again.
    CapturedFrame frame = render->TakeCapturedFrame();
    if (frame.empty()) frame = render->ReadFrame();
    try {
        PngWriter::Write(*options.screenshot, frame);
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

void Program::RememberWindowSize() {
    if (!render->window() || render->window()->IsFullscreen()) return;
    Vector2 size = render->window()->Size();
    preferences->SetInt("window.width", static_cast<int>(size.x));
    preferences->SetInt("window.height", static_cast<int>(size.y));
}

void Program::Finish() {
    WriteFinalScreenshot();
    if (render->window()) RememberWindowSize();
    runSummary.Set("stages", tally->stages());
    runSummary.Set("bosses", tally->bosses());
    runSummary.Set("throws", tally->throws());
    runSummary.Set("fails", tally->fails());
    runSummary.Set("coins", tally->coinsWon());
    runSummary.Set("frames", static_cast<long long>(engine->time.frameCount));
    runSummary.SetDecimal("seconds", engine->time.time);
    engine->Shutdown();  // the preferences module saves what is dirty
    std::printf("%s\n", runSummary.ToString().c_str());
    std::fflush(stdout);
}
