// One drawn frame of a game-like scene in the software renderer, through the engine and with
// bare SDL drawing the same textures, at 540x960 and 1080x1920; prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "GameLikeScene.h"

namespace {
std::map<std::string, double> millisecondsByName;

void EngineFrame(benchmark::State& state) {
    bench::EngineScene scene(int(state.range(0)), int(state.range(1)));
    scene.Frame();  // uploads the textures
    for (auto _ : state) scene.Frame();
}

void BareSdlFrame(benchmark::State& state) {
    bench::BareScene scene(int(state.range(0)), int(state.range(1)));
    scene.Frame();
    for (auto _ : state) scene.Frame();
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the mean stands for the run; without, the single run does.
        for (const Run& run : runs)
            if (run.iterations > 0 && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
                millisecondsByName[run.run_name.str()] = run.GetAdjustedRealTime();  // in ms
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

BENCHMARK(EngineFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareSdlFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"540/960", "1080/1920"}) {
        auto engine = millisecondsByName.find(std::string("EngineFrame/") + size + "/real_time");
        auto bare = millisecondsByName.find(std::string("BareSdlFrame/") + size + "/real_time");
        if (engine != millisecondsByName.end() && bare != millisecondsByName.end())
            std::printf("%s: engine / bare SDL = %.2f (goal <= 1.2)\n", size, engine->second / bare->second);
    }
    benchmark::Shutdown();
}
