/*
 * Assembles the engine and its modules from one settings object, then drives them a frame at a
 * time. The three Add steps must keep their order, because later ones use pointers stored by
 * earlier ones: the window's size comes from the preference store, and the renderer's frame size
 * goes on to input and device. RunFrame repeats that hand-over after each engine frame. The engine
 * owns the modules, and the class keeps plain pointers to those it needs again.
 */
#include "content/GameRun.h"

#include "content/AutoPlayer.h"
#include "content/GameScenes.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

namespace {
constexpr int kDefaultWidth = GameRunSettings::defaultWidth;
constexpr int kDefaultHeight = GameRunSettings::defaultHeight;
const char* const kWindowWidthKey = "window.width";
const char* const kWindowHeightKey = "window.height";

EngineOptions EngineOptionsFor(const GameRunSettings& settings) {
    EngineOptions options;
    // An unset fixedClock follows the mode: fixed steps when headless, real time in a window. A
    // set value wins in either mode.
    options.fixedClock = settings.fixedClock.value_or(settings.headless);
    options.clock = settings.clock;
    if (settings.seed) {
        options.randomSeed = *settings.seed;
        options.tickSeed = *settings.seed;
    }
    return options;
}

std::optional<AutoPlayer::HumanTiming> HumanTimingOf(const GameRunSettings& settings) {
    // No timing error means no human timing at all. With an error but no seed, the seed falls back
    // to 0.
    if (!settings.autoPlayerTimingError) return std::nullopt;
    return AutoPlayer::HumanTiming{*settings.autoPlayerTimingError, settings.seed.value_or(0)};
}
}  // namespace

// The autoplayer behind the run's on/off switch.
class GameRun::SwitchedPlayer : public EngineModule {
public:
    // The switch is held by reference, so a change to GameRun::autoplay counts from the next
    // SampleInput. That member is declared ahead of runEngine and so outlives the engine and this
    // module.
    SwitchedPlayer(InputModule& input, std::optional<AutoPlayer::HumanTiming> human, const bool& playing)
        : player(input, human), on(playing) {}
    void SampleInput() override {
        if (on) player.SampleInput();
    }

private:
    AutoPlayer player;
    const bool& on;
};

GameRun::GameRun(GameRunSettings settings, SceneData data)
    : applicationFolders(ApplicationFolders::Resolve(settings.identity.name, settings.dataFolder)) {
    // The names are set first, so that the log and the assets already use them while the modules
    // are built.
    ApplyIdentity(settings.identity);
    Text::SetFont(settings.font);
    runEngine = std::make_unique<Engine>(EngineOptionsFor(settings));
    AddServices(settings);
    AddPresentation(settings);
    AddGame(settings, std::move(data));
}

// Defined here because the header only declares Engine, and deleting it through the unique_ptr
// needs the complete type.
GameRun::~GameRun() = default;

void GameRun::ApplyIdentity(const ApplicationIdentity& identity) {
    Log::SetApplicationName(identity.name);
    Assets::SetApplicationName(identity.name);
}

void GameRun::AddServices(const GameRunSettings& settings) {
    preferenceStore = &runEngine->AddModule(std::make_unique<PreferencesModule>(applicationFolders.data))->Store();
    // Input is created before the player, which needs a reference to it, but added after it, so
    // the player samples first. Moving the unique_ptr leaves the module itself in place, and the
    // reference stays valid.
    auto input = std::make_unique<InputModule>(Vector2{kDefaultWidth, kDefaultHeight});
    if (settings.withAutoPlayer)
        runEngine->AddModule(std::make_unique<SwitchedPlayer>(*input, HumanTimingOf(settings), autoplay));
    inputModule = runEngine->AddModule(std::move(input));
    inputModule->SetScript(settings.script);
    inputModule->SetPointerKeys(settings.throwKeys);
    DeviceSettings device;
    device.applicationIdentifier = settings.identity.identifier;
    device.folders = applicationFolders;
    device.openUrls = settings.openUrls;
    deviceModule = runEngine->AddModule(std::make_unique<DeviceModule>(device));
    if (settings.safeArea) deviceModule->SetSafeArea(*settings.safeArea);
}

void GameRun::AddPresentation(const GameRunSettings& settings) {
    RenderSettings render;
    render.headless = settings.headless;
    render.fullscreen = settings.fullscreen;
    render.renderAll = settings.renderAll;
    render.title = settings.identity.title;
    // An explicit size wins. Otherwise a windowed run takes the remembered size, or 540 by 960 if
    // none is stored, and a headless run keeps the default of RenderSettings.
    if (settings.size) render.size = *settings.size;
    else if (!settings.headless)
        render.size = {float(preferenceStore->GetInt(kWindowWidthKey, kDefaultWidth)),
                       float(preferenceStore->GetInt(kWindowHeightKey, kDefaultHeight))};
    renderModule = runEngine->AddModule(std::make_unique<RenderModule>(render));
    if (Window* window = renderModule->window())
        deviceModule->SetSleepTimeoutHook(
            [window](SleepTimeout timeout) { window->AllowScreenSaver(timeout == SleepTimeout::SystemSetting); });
    // Without this call the renderer's frame size would first reach input and device after the
    // first RunFrame.
    FollowPlayAreaSize();
    runEngine->AddModule(std::make_unique<UIModule>());
    bool silent = settings.headless || settings.mute;
    runEngine->AddModule(std::make_unique<AudioModule>(silent ? AudioOutput::Silent : AudioOutput::Device));
    if (settings.shareSheet) ShareSheet::SetCurrent(settings.shareSheet());
}

void GameRun::AddGame(const GameRunSettings& settings, SceneData data) {
    runEngine->AddModule(std::make_unique<PhysicsModule>());
    runTally = runEngine->AddModule(std::make_unique<RunTally>());
    GameScenes::Register(*runEngine, std::make_shared<SceneContext>(std::move(data), settings.sceneDataSource));
    GameScenes::OpenFirstScene(*runEngine);
}

void GameRun::RunFrame() {
    runEngine->RunFrame();
    FollowPlayAreaSize();
}

void GameRun::FollowPlayAreaSize() {
    Vector2 size = renderModule->FrameSize();
    inputModule->SetPlayAreaPixels(size);
    deviceModule->SetScreen(static_cast<int>(size.x), static_cast<int>(size.y));
}

void GameRun::RememberWindowSize() {
    Window* window = renderModule->window();
    // Skipping full screen keeps the last stored windowed size from being overwritten by the
    // screen's.
    if (!window || window->IsFullscreen()) return;
    Vector2 size = window->Size();
    preferenceStore->SetInt(kWindowWidthKey, static_cast<int>(size.x));
    preferenceStore->SetInt(kWindowHeightKey, static_cast<int>(size.y));
}
