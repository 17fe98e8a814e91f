#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace {
// A save with the disk flushes, at about the size of a long-played game's preferences.
void BM_PreferenceStoreSave50Keys(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("knife-bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        PreferenceStore store(folder);
        // 24 knives, 25 texts and the coin balance the loop changes: 50 keys.
        for (int i = 0; i < 24; ++i) store.SetInt("KNIFE_" + std::to_string(i), i);
        for (int i = 0; i < 25; ++i) store.SetString("text_" + std::to_string(i), "value number " + std::to_string(i));
        int round = 0;
        for (auto _ : state) {
            store.SetInt("knife_COINS", ++round);
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PreferenceStoreSave50Keys)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
