/*
 * Steps a game session frame by frame with an automatic player and turns the finished attempts
 * into one outcome per level, then writes the JSON report and map pictures if asked. Each pass
 * queues input, runs the game frame, renders the meter when measuring, and only then lets the
 * recorder look, so state and loudness belong to the same frame. The recorder owns the attempts;
 * the loop reads the newest to choose between another try, the next level and stopping.
 */
#include "apps/headless/LevelCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "apps/common/Autoplayer.h"
#include "apps/headless/LevelMap.h"
#include "apps/headless/LevelRecorder.h"
#include "engine/audio/MixMeter.h"
#include "engine/platform/Log.h"
#include "game/GameFlow/GameManager.h"
#include "game/PlayerStats/PlayerStatistics.h"

namespace app {
namespace {

using TELO::PlayerStats::PlayerStatistics;

bool WriteMaps(const std::vector<LevelOutcome>& outcomes, const std::string& dir,
               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the maps folder '" + dir + "': " + ec.message();
        return false;
    }
    for (const LevelOutcome& o : outcomes) {
        char name[32];
        // At least two digits keep the pictures in level order when sorted by name: level 7 gives
        // level-07.png, level 12 gives level-12.png.
        std::snprintf(name, sizeof name, "level-%02d.png", o.last.level);
        if (!WriteLevelMap(o.last, (std::filesystem::path(dir) / name).string(), error))
            return false;
    }
    return true;
}

}  // namespace

bool RunLevelCheck(GameSession& session, const LevelCheckOptions& options,
                   std::vector<LevelOutcome>& outcomes, std::string& error) {
    Autoplayer player(options.seed);
    LevelRecorder recorder;
    engine::MixMeter meter;
    engine::AudioBackend* heard = engine::AudioBackend::Current();
    // The meter stands in for the current audio backend. It is a local, so the remembered backend
    // has to be put back before this function returns.
    if (options.measureMix) {
        engine::AudioBackend::SetCurrent(&meter);
        recorder.ListenTo(&meter);
    }
    std::vector<std::size_t> attemptOf;  // each outcome's attempt in the recorder
    std::map<int, int> attemptsAt;
    std::size_t seen = 0;
    // Bounds the whole run in game time: 300 * 3 + 60 = 960 seconds per level, so 20 levels get
    // 19200. The levels are counted from the player's current one, with a minimum of one.
    const double limitPerLevel = kAttemptLimit * kMaxAttempts + 60.0;
    const int levelCount = options.lastLevel - PlayerStatistics::Level() + 1;
    const double giveUpAt = session.GetRuntime().Now() + limitPerLevel * std::max(levelCount, 1);
    LevelCheckObserver* observer = options.observer;
    while (session.GetRuntime().Now() < giveUpAt) {
        if (observer != nullptr)
            observer->BeforeInput();
        const double now = session.GetRuntime().Now();
        player.QueueInput(now + options.dt, options.dt);
        if (observer != nullptr)
            observer->BeforeFrame();
        session.Frame(options.dt);
        if (observer != nullptr)
            observer->AfterFrame();
        if (options.measureMix)
            meter.Render(options.dt);
        recorder.AfterFrame(session.GetRuntime().Now());

        const auto& attempts = recorder.Attempts();
        if (recorder.InAttempt() &&
            session.GetRuntime().Now() - attempts.back().startedAt > kAttemptLimit) {
            engine::Log::Warning("the autoplayer did not end level " +
                                 std::to_string(attempts.back().level) +
                                 " in time: counted as lost");
            if (GameManager* manager = GameManager::Instance())
                manager->GoToResult(false, 1);
        }
        if (observer != nullptr)
            observer->AfterRecord(recorder);
        // Handles an attempt once, in the first pass that finds it finished; after that seen
        // equals the size until the next start adds an attempt.
        if (seen == attempts.size() || !attempts.back().finished)
            continue;
        seen = attempts.size();
        const LevelAttempt& last = attempts.back();
        const int tries = ++attemptsAt[last.level];
        if (!last.won && tries < kMaxAttempts)
            continue;
        // This copy is taken while the recorder may still raise the attempt's mixPeak over the
        // result screen. The index lets the final value be fetched after the loop, and stays valid
        // when the vector of attempts grows.
        outcomes.push_back({last, tries, !last.won});
        attemptOf.push_back(attempts.size() - 1);
        // Advances the counter only if it still stands at the lost level; otherwise a level would
        // be passed over unplayed.
        if (!last.won && PlayerStatistics::Level() == last.level)
            PlayerStatistics::UpLevel();
        if (last.level >= options.lastLevel)
            break;
    }
    if (options.measureMix) {
        // The last level's result screen, heard without a press.
        for (double end = session.GetRuntime().Now() + kResultSeconds;
             session.GetRuntime().Now() < end;) {
            session.Frame(options.dt);
            meter.Render(options.dt);
            recorder.AfterFrame(session.GetRuntime().Now());
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            outcomes[i].last.mixPeak = recorder.Attempts()[attemptOf[i]].mixPeak;
        engine::AudioBackend::SetCurrent(heard);
    }
    bool ok = true;
    if (!options.reportFile.empty()) {
        std::ofstream out(options.reportFile);
        out << LevelReportJson(outcomes) << "\n";
        if (!out) {
            error = "cannot write the report '" + options.reportFile + "'";
            ok = false;
        }
    }
    if (ok && !options.mapsDir.empty())
        ok = WriteMaps(outcomes, options.mapsDir, error);
    return ok;
}

}  // namespace app
