// The game logic alone, on the fake platform: one world pass with every
// enemy slot in use, and whole passes of play as tovak-sim runs them.
//
//   bench_logic [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "actors/world_frame.h"
#include "app/game_main.h"
#include "bench_util.h"
#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "play_setups.h"
#include "scenes/scenes.h"
#include "scripted_play.h"

namespace {

// One UpdateWorld with 100 enemies and 5 shots; restoring the moment
// before each pass is left out of the time.
void UpdateWorldAllSlots(benchmark::State& state) {
    FakeSetRecording(static_cast<int>(state.range(0)));
    SetUpFullPools(1);
    GameSnapshot moment;
    SaveGameSnapshot(&moment);
    for (auto _ : state) {
        RestoreGameSnapshot(&moment);
        auto start = std::chrono::steady_clock::now();
        UpdateWorld();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["draws"] = FakeFrameDrawCount();
    FakeSetRecording(1);
}
BENCHMARK(UpdateWorldAllSlots)->Arg(1)->Arg(0)->ArgName("recording")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Whole main-loop passes of play with recording off, as tovak-sim runs
// them: 6000 passes are one 200-second stage.
void PlayPasses(benchmark::State& state) {
    if (StartGameOnFake(TOVAK_SOURCE_DIR) != 0) {
        state.SkipWithError("start-up failed");
        return;
    }
    GameSnapshot start;
    SaveGameSnapshot(&start);
    long long startTicks = FakeTicks();
    const int stagePasses = 6000;
    for (auto _ : state) {
        RestoreGameSnapshot(&start);
        FakeSetTicks(startTicks);
        for (int i = 0; i < stagePasses; ++i) GameFramePass();
    }
    state.SetItemsProcessed(state.iterations() * stagePasses);
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * stagePasses), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayPasses)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The console table as usual, and the RESULT lines bench/run_all.sh reads.
class ResultReporter : public benchmark::ConsoleReporter {
public:
    ResultReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            if (name.find("UpdateWorldAllSlots/recording:1") == 0)
                PrintResult("update_world_us", run.GetAdjustedRealTime());
            else if (name.find("UpdateWorldAllSlots/recording:0") == 0)
                PrintResult("update_world_unrecorded_us", run.GetAdjustedRealTime());
            else if (name.find("PlayPasses") == 0 && run.counters.count("passes_per_s"))
                PrintResult("play_passes_per_s", run.counters.at("passes_per_s").value);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    FakeReset();
    SetDataFolder(TOVAK_SOURCE_DIR);
    FakeSetPromptAnswer(1);
    if (GameStartUp() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
