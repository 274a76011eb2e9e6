// The autoplayer and the game in a short level and in a very long one:
// generated levels (GeneratedLevels.h) of the last shipped level's walls and
// pickups repeated stretch after stretch, played by the autoplayer as runner-sim
// --autoplay plays (1/60 s frames, the shipped scene, saves in memory), measured
// frame by frame (PlayMeter.h) and summed per stretch the character is in. Every
// stretch holds the same content, so a frame costs the same however long the
// level and wherever the character is when nothing is paid per frame for the
// rest of the level:
//   BM_LongLevel/short_all    every frame of play of a level of 250 objects
//   BM_LongLevel/long_all     every frame of play of a level of 4,000 objects
//   BM_LongLevel/long_near    the long level's second stretch: the level ahead
//   BM_LongLevel/long_far     its last but one: the level behind
//   BM_LongLevelCost          per-frame costs (the game frame, the autoplayer,
//                             Bullet's steps) of the long level over the short
//                             one's, and far over near in the long level
// Rows carry PlayReport.h's counters (Time is the game frame; autoplayer_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/Autoplayer.h"
#include "apps/common/GameSession.h"
#include "apps/common/LevelView.h"
#include "bench/BenchMain.h"
#include "bench/GeneratedLevels.h"
#include "bench/PlayReport.h"
#include "engine/platform/Device.h"
#include "game/GameFlow/GameManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kSourceLevel = 19;
constexpr int kShortObjects = 250;
constexpr int kLongObjects = 4000;
constexpr double kGiveUpAfter = 4000.0;  // game seconds

struct LongRun {
    std::vector<bench::PlayFigures> stretches;
    std::vector<float> starts;
    int objects = 0;
    float length = 0.f;
    float reached = 0.f;  // how far along the track the character got
};

// How far along the level's track the character is; negative while no level is
// played (the frames that set the level up, the menu, the end).
float Along() {
    const app::LevelView view = app::LookAtCharacterAndFire();
    const engine::SceneObject* root = app::CurrentLevel();
    return view.playing && root != nullptr ? view.character.z - root->GetTransform().Position().z
                                           : -1.f;
}

LongRun PlayOnce(int objects) {
    const bench::GeneratedLevels levels({objects}, {kSourceLevel});
    const bench::GeneratedLevel& level = levels.Levels().front();
    LongRun run;
    run.starts = level.stretchStarts;
    run.objects = level.objects;
    run.length = level.length;
    app::GameSession session;
    engine::Device::Set(engine::DeviceType::Desktop, "headless simulator", "runner-sim");
    app::SessionOptions options;
    options.contentDir = app::DefaultContentDirectory();
    options.overlayDirs = {levels.OverlayDir()};
    options.startLevel = 0;
    bool ended = false;
    const auto token = GameManager::LevelFinished.Subscribe([&](bool, int, int) { ended = true; });
    {
        bench::PlayMeter meter(kFrame, [&] {
            const float along = Along();
            if (along < 0.f)
                return -1;  // not a frame of play
            const auto after = std::upper_bound(run.starts.begin(), run.starts.end(), along);
            return std::max(0, static_cast<int>(after - run.starts.begin()) - 1);
        });
        std::vector<std::string> errors;
        if (!session.Start(options, errors)) {
            std::fprintf(stderr, "long level: %s\n", errors.empty() ? "?" : errors.front().c_str());
            std::exit(1);
        }
        app::Autoplayer player(1);
        while (!ended && session.GetRuntime().Now() < kGiveUpAfter) {
            meter.BeforeInput();
            player.QueueInput(session.GetRuntime().Now() + kFrame, kFrame);
            meter.BeforeFrame();
            session.Frame(kFrame);
            meter.AfterFrame();
            meter.FrameDone();
            run.reached = std::max(run.reached, Along());
        }
        run.stretches = meter.ByKey();
    }
    GameManager::LevelFinished.Unsubscribe(token);
    return run;
}

const LongRun& Run(int objects) {
    static std::map<int, LongRun> runs;
    auto found = runs.find(objects);
    if (found != runs.end())
        return found->second;
    static const bool warm = [] {
        PlayOnce(kShortObjects);  // the process's first play warms its pools and caches
        return true;
    }();
    (void)warm;
    LongRun r = PlayOnce(objects);
    bench::RequireBulletSteps(bench::Sum(r.stretches));
    if (r.stretches.size() < r.starts.size() || (objects == kLongObjects && r.starts.size() < 4)) {
        std::fprintf(stderr, "long level: the character got %.0f of %.0f units along\n", r.reached,
                     r.length);
        std::exit(1);
    }
    return runs.emplace(objects, std::move(r)).first->second;
}

enum class Where { All, Near, Far };

struct Place {
    int objects;
    Where where;
};
constexpr Place kShortAll{kShortObjects, Where::All};
constexpr Place kLongAll{kLongObjects, Where::All};
constexpr Place kLongNear{kLongObjects, Where::Near};
constexpr Place kLongFar{kLongObjects, Where::Far};

// The place's frames; `stretch` is -1 for the whole level.
bench::PlayFigures At(Place place, int* stretch = nullptr) {
    const LongRun& run = Run(place.objects);
    int i = -1;
    if (place.where == Where::Near)
        i = 1;
    else if (place.where == Where::Far)
        i = static_cast<int>(run.starts.size()) - 2;
    if (stretch != nullptr)
        *stretch = i;
    return i < 0 ? bench::Sum(run.stretches) : run.stretches[static_cast<std::size_t>(i)];
}

void ReportPlace(benchmark::State& state, Place place) {
    int stretch = 0;
    bench::Report(state, At(place, &stretch));
    const LongRun& run = Run(place.objects);
    state.counters["stretch"] = stretch;
    state.counters["from_z"] = stretch < 0 ? 0.f : run.starts[static_cast<std::size_t>(stretch)];
    state.counters["objects"] = run.objects;
    state.counters["length"] = run.length;
}

double PerFrame(const bench::PlayFigures& f, double bench::PlayFigures::*seconds) {
    return f.*seconds / static_cast<double>(std::max<std::uint64_t>(f.frames, 1));
}

void Cost(benchmark::State& state) {
    const bench::PlayFigures shortAll = At(kShortAll);
    const bench::PlayFigures longAll = At(kLongAll);
    const bench::PlayFigures near = At(kLongNear);
    const bench::PlayFigures far = At(kLongFar);
    for (auto _ : state)
        state.SetIterationTime(PerFrame(longAll, &bench::PlayFigures::frameSeconds));
    const std::pair<const char*, double bench::PlayFigures::*> parts[] = {
        {"frame", &bench::PlayFigures::frameSeconds},
        {"autoplayer", &bench::PlayFigures::inputSeconds},
        {"bullet", &bench::PlayFigures::bulletSeconds}};
    for (const auto& [name, seconds] : parts) {
        const std::string key = name;
        state.counters[key + "_long_over_short"] =
            PerFrame(longAll, seconds) / PerFrame(shortAll, seconds);
        state.counters[key + "_far_over_near"] = PerFrame(far, seconds) / PerFrame(near, seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Place> rows[] = {{"BM_LongLevel/short_all", kShortAll},
                                                  {"BM_LongLevel/long_all", kLongAll},
                                                  {"BM_LongLevel/long_near", kLongNear},
                                                  {"BM_LongLevel/long_far", kLongFar}};
    for (const auto& [name, place] : rows) {
        benchmark::RegisterBenchmark(
            name, [place = place](benchmark::State& s) { ReportPlace(s, place); })
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_LongLevelCost", Cost)->UseManualTime()->Iterations(1);
    return bench::RunBenchmarks(argc, argv);
}
