// One drawn frame of a game-like scene in the software renderer, through the engine and with
// bare SDL drawing the same textures, at 540x960 and 1080x1920; prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "GameLikeScene.h"
#include "MeanTimeReporter.h"

namespace {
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

}  // namespace

BENCHMARK(EngineFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareSdlFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"540/960", "1080/1920"})
        reporter.PrintRatio(size, std::string("EngineFrame/") + size, std::string("BareSdlFrame/") + size, 1.2);
    benchmark::Shutdown();
}
