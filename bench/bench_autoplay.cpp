// Headless throughput of the whole game under the autoplayer (frames per second of wall time,
// start-up included), and the cost of one reload of the play scene with the frames that build
// its board. Leaves out drawing (headless frames are not drawn) and the process start (see
// bench_startup). Run: taskset -c 3 build/release/bench/bench_autoplay (peak memory: peak_rss_kb).
// Each run saves about 50 times with two fsyncs each, which on a busy disk can take more wall time
// than the game itself (compare the CPU column); TMPDIR=/dev/shm keeps the saves in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "content/HeadlessGame.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Log.h"

namespace {
const SceneData& Data() {
    static const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
    return data;
}

std::filesystem::path FreshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

double PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// 50 completed stages per iteration, from a fresh data folder.
void BM_Autoplay50Stages(benchmark::State& state) {
    double frames = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = FreshFolder("bench-autoplay");
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        HeadlessGame game(folder, Data(), true);
        game.RunUntil([&] { return game.tally().stages() >= 50; }, 200000);
        frames += static_cast<double>(game.engine().time.frameCount);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // By wall time, not CPU time: what a server or a test run waits for.
    state.counters["frames_per_s"] = frames / wallSeconds;
    state.counters["peak_rss_kb"] = PeakRssKb();
}
BENCHMARK(BM_Autoplay50Stages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh load of the play scene (services already running): the frame that tears the old scene
// down and builds the new one, and the next, whose Start calls lay out the board.
constexpr int kBoardFrames = 1;
void BM_PlaySceneReload(benchmark::State& state) {
    HeadlessGame game(FreshFolder("bench-reload"), Data(), false);
    game.RunFrames(10);
    for (auto _ : state) {
        game.engine().LoadScene("knifegame");
        game.engine().RunFrame();
        game.RunFrames(kBoardFrames);
    }
    state.counters["peak_rss_kb"] = PeakRssKb();
}
BENCHMARK(BM_PlaySceneReload)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Start-up and teardown of a run whose knife catalogue holds range(0) knives (copies of the real
// ones under new names): the time should grow linearly with the catalogue.
void BM_StartupWithKnives(benchmark::State& state) {
    SceneData data = Data();
    const auto knives = static_cast<size_t>(state.range(0));
    for (size_t i = data.knives.size(); i < knives; ++i) {
        KnifeCatalogueEntry copy = data.knives[i % Data().knives.size()];
        copy.characterName += "_" + std::to_string(i);
        data.knives.push_back(copy);
    }
    data.knives.resize(knives);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = FreshFolder("bench-knives");
        state.ResumeTiming();
        HeadlessGame game(folder, data, false);
        game.RunFrames(2);
    }
}
BENCHMARK(BM_StartupWithKnives)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// For scale: one frame of the idle home screen.
void BM_IdleFrame(benchmark::State& state) {
    HeadlessGame game(FreshFolder("bench-idle"), Data(), false);
    game.RunFrames(10);
    for (auto _ : state) game.engine().RunFrame();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    // As the program runs without --verbose: the game's info lines would drown the table and cost time.
    Log::SetVerbose(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
