// What saving costs: one save of a long-played game's preferences (with its two fsyncs), what of
// it the frame that starts a save during play pays (the rest runs on the store's thread), and how
// many saves a stage of autoplay makes now that the store writes shortly after each change
// (writes_per_stage; multiply by the save's time for the cost of a stage's saves). Run from a
// release build: build/release/bench/bench_prefs (TMPDIR picks the disk the saves go to).
#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "content/HeadlessGame.h"
#include "content/RunTally.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"

namespace fs = std::filesystem;

namespace {
// 24 knives and 25 texts; with the coin balance the benchmarks change, 50 keys.
void FillLikeALongPlayedGame(PreferenceStore& store) {
    for (int i = 0; i < 24; ++i) store.SetInt("KNIFE_" + std::to_string(i), i);
    for (int i = 0; i < 25; ++i) store.SetString("text_" + std::to_string(i), "value number " + std::to_string(i));
}

// A save with the disk flushes, at about the size of a long-played game's preferences.
void BM_PreferenceStoreSave50Keys(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("knife-bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        PreferenceStore store(folder);
        FillLikeALongPlayedGame(store);
        int round = 0;
        for (auto _ : state) {
            store.SetInt("knife_COINS", ++round);
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PreferenceStoreSave50Keys)->Unit(benchmark::kMicrosecond);

// What a save costs the frame that starts it during play: the values composed and handed to the
// store's writer thread. The write itself (timed above) runs beside the frames and is waited for
// outside the timing.
void BM_PreferenceStoreStartSave50Keys(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("knife-bench-start-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        PreferenceStore store(folder);
        FillLikeALongPlayedGame(store);
        int round = 0;
        for (auto _ : state) {
            store.SetInt("knife_COINS", ++round);
            store.StartSave();
            state.PauseTiming();
            store.WaitForSaves();
            if (store.IsDirty()) state.SkipWithError("save failed");
            state.ResumeTiming();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PreferenceStoreStartSave50Keys)->Unit(benchmark::kMicrosecond);

// Every save renames a new file over prefs.json, so each write shows as a new inode.
ino_t InodeOf(const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// 20 stages of autoplay from a fresh folder, counting the writes.
void BM_AutoplayWritesPerStage(benchmark::State& state) {
    static const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
    constexpr int stages = 20;
    const fs::path folder = fs::temp_directory_path() / ("knife-bench-writes-" + std::to_string(::getpid()));
    double writes = 0, gameSeconds = 0;
    for (auto _ : state) {
        fs::remove_all(folder);
        HeadlessGame game(folder, data, true);
        ino_t last = 0;
        game.RunUntil(
            [&] {
                const ino_t now = InodeOf(folder / "prefs.json");
                if (now != last) ++writes;
                last = now;
                return game.tally().stages() >= stages;
            },
            200000);
        gameSeconds += game.engine().time.time;
    }
    fs::remove_all(folder);
    const double runs = static_cast<double>(state.iterations());
    state.counters["writes_per_stage"] = writes / (runs * stages);
    state.counters["writes_per_game_s"] = writes / gameSeconds;
}
BENCHMARK(BM_AutoplayWritesPerStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
