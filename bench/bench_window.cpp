// The real game in a window, as a player runs it: the built-in player plays for a number of
// frames paced at 60 per second, and each frame's work (RunFrame: logic, drawing and present,
// without the wait for the next frame) is timed. Prints the median, p99 and worst frame, the
// rate the run held, the CPU it used and the peak memory, and the memory in use every 600 frames
// (a run long enough for it to settle: 3600 frames by default). Needs a display:
//   xvfb-run -s "-screen 0 1080x1920x24" taskset -c 3 build/release/bench/bench_window [frames] [width height]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "content/GameRun.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentRssMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3600;
    const float width = argc > 3 ? static_cast<float>(std::atof(argv[2])) : 1080.0f;
    const float height = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 1920.0f;
    Log::SetVerbose(false);
    const auto folder = std::filesystem::temp_directory_path() / ("bench-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);

    GameRunSettings settings;
    settings.headless = false;
    settings.dataFolder = folder;
    settings.size = Vector2{width, height};
    settings.withAutoPlayer = true;
    settings.seed = 7;
    settings.mute = true;
    std::vector<double> work;
    double cpu = 0, wall = 0;
    {
        GameRun run(settings, SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string()));
        const auto period = std::chrono::microseconds(1'000'000 / 60);
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        auto deadline = start;
        for (int i = 0; i < frames; ++i) {
            const auto begin = Clock::now();
            run.RunFrame();
            work.push_back(Milliseconds(Clock::now() - begin));
            if ((i + 1) % 600 == 0) std::printf("frame %d: %.1f MiB in use\n", i + 1, CurrentRssMiB());
            deadline += period;
            if (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
            else deadline = Clock::now();  // fell behind: start afresh, as the program's pacer does
        }
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpu = CpuSeconds() - cpuStart;
    }
    std::filesystem::remove_all(folder);
    double sum = 0;
    for (double w : work) sum += w;
    std::printf("window %.0fx%.0f, %d frames: work median %.2f ms, p99 %.2f ms, worst %.2f ms, mean %.2f ms\n", width,
                height, frames, Percentile(work, 0.5), Percentile(work, 0.99), Percentile(work, 1.0),
                sum / static_cast<double>(work.size()));
    std::printf(
        "held %.1f fps, CPU %.0f%% of one core, peak memory %.1f MiB (goals: 60 fps, p99 < 16.7 ms, <= 45 MiB)\n",
        frames / wall, 100.0 * cpu / wall, PeakRssMiB());
    return 0;
}
