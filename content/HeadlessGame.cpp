#include "content/HeadlessGame.h"

#include "content/AutoPlayer.h"
#include "content/GameScenes.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PreferencesModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"

// The autoplayer behind the run's on/off switch.
class HeadlessGame::SwitchedPlayer : public EngineModule {
public:
    SwitchedPlayer(InputModule& input, const bool& on) : player(input), on(on) {}
    void SampleInput() override {
        if (on) player.SampleInput();
    }

private:
    AutoPlayer player;
    const bool& on;
};

HeadlessGame::HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                           uint32_t seed)
    : HeadlessGame(dataFolder, data, withAutoPlayer, seed, Screen{}) {}

HeadlessGame::HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                           uint32_t seed, Screen screen) {
    EngineOptions options;
    options.randomSeed = seed;
    options.tickSeed = seed;
    runEngine = std::make_unique<Engine>(options);
    runEngine->AddModule(std::make_unique<PreferencesModule>(dataFolder));
    RenderSettings render;
    render.size = screen.size;
    auto input = std::make_unique<InputModule>(render.size);
    if (withAutoPlayer) runEngine->AddModule(std::make_unique<SwitchedPlayer>(*input, autoplay));
    inputModule = runEngine->AddModule(std::move(input));
    DeviceSettings device;
    device.dataDir = dataFolder.string();
    device.screenWidth = static_cast<int>(screen.size.x);
    device.screenHeight = static_cast<int>(screen.size.y);
    DeviceModule* deviceModule = runEngine->AddModule(std::make_unique<DeviceModule>(device));
    if (screen.safeArea) deviceModule->SetSafeArea(*screen.safeArea);
    runEngine->AddModule(std::make_unique<RenderModule>(render));
    runEngine->AddModule(std::make_unique<UIModule>());
    runEngine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
    runEngine->AddModule(std::make_unique<PhysicsModule>());
    runTally = runEngine->AddModule(std::make_unique<RunTally>());
    GameScenes::Register(*runEngine, std::make_shared<SceneContext>(data, ""));
    GameScenes::OpenFirstScene(*runEngine);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::RunFrames(int count) {
    for (int i = 0; i < count; ++i) runEngine->RunFrame();
}
