// Start-up to the first presented frame, headless, with every art asset loaded and the
// game-like scene drawn, and the peak memory of that process; against a bare SDL program that
// opens the software renderer on a surface, decodes and uploads the same pictures and draws the
// same frame. Each measurement runs in a fresh child process so that its time and peak memory
// are its own. Run: build/release/bench/bench_startup (the ratio is printed at the end).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameLikeScene.h"
#include "MeanTimeReporter.h"

namespace {
struct Measurement {
    double seconds;
    long peakKilobytes;
};

Measurement InChild(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return {0, 0};
    pid_t child = fork();
    if (child == 0) {
        auto start = std::chrono::steady_clock::now();
        work();
        Measurement m{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        m.peakKilobytes = usage.ru_maxrss;
        if (write(fds[1], &m, sizeof m) != sizeof m) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Measurement m{0, 0};
    if (read(fds[0], &m, sizeof m) != sizeof m) m = {0, 0};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return m;
}

void LoadEveryArtAsset(std::vector<std::shared_ptr<Texture>>& into) {
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("art")))
        if (entry.path().extension() == ".png") into.push_back(Texture::Load(entry.path().string()));
}

void Report(benchmark::State& state, const Measurement& m) {
    state.SetIterationTime(m.seconds);
    state.counters["peak_MB"] = m.peakKilobytes / 1024.0;
}

void EngineStartup(benchmark::State& state) {
    for (auto _ : state)
        Report(state, InChild([] {
                   std::vector<std::shared_ptr<Texture>> art;
                   LoadEveryArtAsset(art);
                   bench::EngineScene scene(540, 960);
                   scene.Frame();
               }));
}

void BareSdlStartup(benchmark::State& state) {
    for (auto _ : state)
        Report(state, InChild([] {
                   bench::BareScene scene(540, 960);
                   scene.Frame();
               }));
}

}  // namespace

BENCHMARK(EngineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BareSdlStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("start-up", "EngineStartup", "BareSdlStartup", 3.0);
    benchmark::Shutdown();
    return 0;
}
