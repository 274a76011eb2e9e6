// Level swaps as the game makes them (LevelController::SetUpLevel: the old level
// cleared, resettable objects reset, the new level copied from its template) for
// generated levels of 500, 2,000 and 5,000 objects (GeneratedLevels.h: shipped
// walls with their pieces and pickups), each from a level of the same size, in the
// shipped scene. A swap is timed from the call through the two frames after it:
// the first carries out the old level's destruction and the new bodies' first
// physics step, the second the walls' own set-up. Per row: the swap's time,
// `us_per_object`, `objects` (counted in the built level) and `allocs_per_swap`
// (every path, `bullet_allocs_per_swap` of them Bullet's). BM_LevelSwapScaling
// swaps the smallest and the largest level in turn, so both see the same machine
// load, and reports the per-object cost of the largest over the smallest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/LevelView.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "bench/GeneratedLevels.h"
#include "bench/QuietLog.h"
#include "engine/scene/SceneObject.h"
#include "game/Core/Levels/LevelsSetting.h"
#include "game/GameFlow/LevelController.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const std::vector<std::int64_t> kSizes = {500, 2000, 5000};  // the rows' arguments

int ObjectsBelow(const engine::SceneObject& object) {
    int n = 1;
    const engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        n += ObjectsBelow(t.GetChild(i).Owner());
    return n;
}

class Swaps {
public:
    Swaps() : levels_(std::vector<int>(kSizes.begin(), kSizes.end())) {
        app::SessionOptions options;
        options.contentDir = app::DefaultContentDirectory();
        options.overlayDirs = {levels_.OverlayDir()};
        options.startLevel = 0;
        std::vector<std::string> errors;
        if (!session_.Start(options, errors))
            Fail(errors.empty() ? "the scene did not start" : errors.front());
        for (const bench::GeneratedLevel& level : levels_.Levels()) {
            engine::ContentErrors loadErrors;
            auto* setting = session_.Loader().Load<TELO::Core::Levels::LevelsSetting>(
                "levels/" + level.name + ".setting.json", loadErrors);
            if (setting == nullptr)
                Fail("no setting for " + level.name);
            settings_.push_back(setting);
        }
        session_.Frame(kFrame);
    }

    // Swaps to the level of size index `i`; its wall time in seconds.
    double Swap(std::size_t i) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        LevelController::Instance()->SetUpLevel(settings_[i]);
        session_.Frame(kFrame);
        session_.Frame(kFrame);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    int ObjectsInPlay() const {
        const engine::SceneObject* level = app::CurrentLevel();
        return level != nullptr ? ObjectsBelow(*level) : 0;
    }

private:
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "level swap benchmark: %s\n", why.c_str());
        std::exit(1);
    }

    bench::GeneratedLevels levels_;
    app::GameSession session_;
    bench::QuietLog quiet_;  // the session's log
    std::vector<TELO::Core::Levels::LevelsSetting*> settings_;
};

Swaps& TheSwaps() {
    static Swaps swaps;
    return swaps;
}

void BM_LevelSwap(benchmark::State& state) {
    Swaps& swaps = TheSwaps();
    const auto size = static_cast<std::size_t>(
        std::find(kSizes.begin(), kSizes.end(), state.range(0)) - kSizes.begin());
    swaps.Swap(size);
    swaps.Swap(size);  // warm: the world's lists and caches at their size for this level
    const int objects = swaps.ObjectsInPlay();
    const bench::AllocationCounts before = bench::CountAllocations();
    double seconds = 0.0;
    for (auto _ : state) {
        const double t = swaps.Swap(size);
        state.SetIterationTime(t);
        seconds += t;
    }
    const auto swapsDone = static_cast<double>(state.iterations());
    const bench::AllocationCounts made = bench::CountAllocations() - before;
    state.counters["objects"] = objects;
    state.counters["us_per_object"] = seconds / swapsDone / objects * 1e6;
    state.counters["allocs_per_swap"] = static_cast<double>(made.Total()) / swapsDone;
    state.counters["bullet_allocs_per_swap"] = static_cast<double>(made.bullet) / swapsDone;
}
BENCHMARK(BM_LevelSwap)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->ArgName("objects")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LevelSwapScaling(benchmark::State& state) {
    Swaps& swaps = TheSwaps();
    const std::size_t small = 0;
    const std::size_t large = kSizes.size() - 1;
    swaps.Swap(small);
    const int smallObjects = swaps.ObjectsInPlay();
    swaps.Swap(large);
    const int largeObjects = swaps.ObjectsInPlay();
    double smallSeconds = 0.0;
    double largeSeconds = 0.0;
    for (auto _ : state) {
        swaps.Swap(small);
        smallSeconds += swaps.Swap(small);
        swaps.Swap(large);
        largeSeconds += swaps.Swap(large);
    }
    const auto n = static_cast<double>(state.iterations());
    const double smallPerObject = smallSeconds / n / smallObjects * 1e6;
    const double largePerObject = largeSeconds / n / largeObjects * 1e6;
    state.counters["us_per_object_small"] = smallPerObject;
    state.counters["us_per_object_large"] = largePerObject;
    state.counters["objects_small"] = smallObjects;
    state.counters["objects_large"] = largeObjects;
    state.counters["large_over_small"] = largePerObject / smallPerObject;
}
BENCHMARK(BM_LevelSwapScaling)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
