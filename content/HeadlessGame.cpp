/*
 * Packs the caller's folder, seed, autoplayer choice and screen into run settings, builds the
 * whole game from them, and then steps it frame by frame on request.
 */
#include "content/HeadlessGame.h"

#include "content/SceneData.h"
#include "engine/ui/DesktopShareSheet.h"

namespace {
GameRunSettings HeadlessSettings(const std::filesystem::path& dataFolder, bool withAutoPlayer, uint32_t seed,
                                 const HeadlessGame::Screen& screen) {
    GameRunSettings settings;
    settings.dataFolder = dataFolder;
    settings.withAutoPlayer = withAutoPlayer;
    settings.seed = seed;
    settings.size = screen.size;
    settings.safeArea = screen.safeArea;
    // A factory rather than a sheet: each call makes a new one that the caller owns.
    settings.shareSheet = [] { return std::make_unique<DesktopShareSheet>(); };
    return settings;
}
}  // namespace

HeadlessGame::HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                           uint32_t seed)
    : HeadlessGame(dataFolder, data, withAutoPlayer, seed, Screen{}) {}

// The shorter constructor ends up here with a default Screen, 540 by 960 and no safe area.
HeadlessGame::HeadlessGame(const std::filesystem::path& dataFolder, const SceneData& data, bool withAutoPlayer,
                           uint32_t seed, Screen screen)
    : run(HeadlessSettings(dataFolder, withAutoPlayer, seed, screen), data), autoplay(run.autoplay) {}

// A count of zero or less runs nothing.
void HeadlessGame::RunFrames(int count) {
    for (int i = 0; i < count; ++i) run.RunFrame();
}
