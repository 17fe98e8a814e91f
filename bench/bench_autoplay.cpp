// Headless throughput of the whole game under the autoplayer, and the cost of one reload of the
// play scene. Run: build/release/bench/bench_autoplay (peak memory is reported as peak_rss_kb).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = FreshFolder("bench-autoplay");
        state.ResumeTiming();
        HeadlessGame game(folder, Data(), true);
        game.RunUntil([&] { return game.tally().stages() >= 50; }, 200000);
        frames += static_cast<double>(game.engine().time.frameCount);
    }
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = PeakRssKb();
}
BENCHMARK(BM_Autoplay50Stages)->Unit(benchmark::kMillisecond);

// One frame that replaces the play scene with a fresh load of it (services already running).
void BM_PlaySceneReload(benchmark::State& state) {
    HeadlessGame game(FreshFolder("bench-reload"), Data(), false);
    game.RunFrames(10);
    for (auto _ : state) {
        game.engine().LoadScene("knifegame");
        game.engine().RunFrame();
    }
    state.counters["peak_rss_kb"] = PeakRssKb();
}
BENCHMARK(BM_PlaySceneReload)->Unit(benchmark::kMicrosecond);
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
