/*
 * Estimates how often an inexperienced player wins each level by playing it many times with
 * different seeds. Each run builds its own session, steps it until a result event or the time
 * limit, and hands back whether it was won; the runs of a level are then added up into one tally.
 * A single log filter outlives all the sessions and is installed again on each of them. The report
 * is written after the last level, so a session that fails to start ends the check without one.
 */
#include "apps/headless/NewcomerCheck.h"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "apps/common/LevelView.h"
#include "apps/common/Newcomer.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/GameFlow/GameManager.h"

namespace app {
namespace {

// The runs' own log lines would be hundreds of level cycles: only their warnings
// and errors are passed on, to the sink the check started with. Each run's
// session has a log of its own, so each run installs this sink on it too.
class ProblemsOnly final : public engine::LogSink {
public:
    // SetSink hands back the sink it replaces, which is where the problems are passed on to and
    // what the destructor restores.
    ProblemsOnly() : previous_(engine::Log::SetSink(this)) {}
    ~ProblemsOnly() override { engine::Log::SetSink(previous_); }
    ProblemsOnly(const ProblemsOnly&) = delete;
    ProblemsOnly& operator=(const ProblemsOnly&) = delete;

    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Info)
            return;
        if (previous_ != nullptr)
            previous_->Write(entry);
        else
            std::cout << engine::FormatLogLine(entry) << "\n";
    }

private:
    engine::LogSink* previous_;
};

struct RunResult {
    bool ended = false;
    bool won = false;
    std::string level;
};

// One attempt at `level` in a session of its own.
bool PlayOnce(const SessionOptions& base, const NewcomerCheckOptions& options,
              const std::function<void(engine::TypeRegistry&)>& extraTypes, int level,
              std::uint64_t seed, ProblemsOnly& quiet, RunResult& result, std::string& error) {
    // Works on a copy, so the caller's options stay as they are. Without a data folder or start
    // record the run begins from a fresh save, and without an events file the runs do not write to
    // the caller's.
    SessionOptions own = base;
    own.dataDir.clear();
    own.eventsFile.clear();
    own.startLevel = level;
    own.startRecord.reset();
    own.seed = seed;
    GameSession session;
    // Comes after the session is made, because that brings its own log, and before Start, so that
    // the start's messages are filtered too.
    engine::Log::SetSink(&quiet);
    if (extraTypes)
        extraTypes(session.Types());
    std::vector<std::string> errors;
    if (!session.Start(own, errors)) {
        error = "the scene could not be started: " + (errors.empty() ? "" : errors.front());
        return false;
    }
    // Both handlers refer to locals of this call while the events belong to GameManager, so they
    // must be unsubscribed before returning.
    const auto started = GameManager::LevelStarted.Subscribe([&](int) {
        if (const engine::SceneObject* current = CurrentLevel())
            result.level = current->Name();
    });
    const auto finished = GameManager::LevelFinished.Subscribe([&](bool win, int, int) {
        // The first result stands; a later one within the same frame cannot change it.
        if (result.ended)
            return;
        result.ended = true;
        result.won = win;
    });
    Newcomer player(seed, options.moveSize);
    // The session is new, so its clock serves as the attempt's own time. Running into the limit
    // leaves won false, and the run counts as lost.
    while (!result.ended && session.GetRuntime().Now() < kNewcomerAttemptLimit) {
        player.QueueInput(session.GetRuntime().Now() + options.dt, options.dt);
        session.Frame(options.dt);
    }
    GameManager::LevelStarted.Unsubscribe(started);
    GameManager::LevelFinished.Unsubscribe(finished);
    return true;
}

}  // namespace

bool RunNewcomerCheck(const SessionOptions& base, const NewcomerCheckOptions& options,
                      const std::function<void(engine::TypeRegistry&)>& extraTypes,
                      std::vector<NewcomerLevel>& levels, std::string& error) {
    ProblemsOnly quiet;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        NewcomerLevel tally;
        tally.level = level;
        for (int run = 0; run < options.runs; ++run) {
            RunResult result;
            // With a base seed of 1 and 20 runs the seeds are 1 to 20, the same for every level,
            // so a level's result does not depend on which range it was checked in.
            if (!PlayOnce(base, options, extraTypes, level,
                          options.seed + static_cast<std::uint64_t>(run), quiet, result, error))
                return false;
            if (tally.name.empty())
                tally.name = result.level;
            ++tally.runs;
            tally.won += result.won ? 1 : 0;
        }
        // A level is added only once all its runs are done, so after a failure the caller's list
        // holds complete tallies only.
        levels.push_back(tally);
    }
    if (options.reportFile.empty())
        return true;
    std::ofstream out(options.reportFile);
    out << NewcomerReportJson(options, levels) << "\n";
    if (!out) {
        error = "cannot write the report '" + options.reportFile + "'";
        return false;
    }
    return true;
}

std::string NewcomerReportJson(const NewcomerCheckOptions& options,
                               const std::vector<NewcomerLevel>& levels) {
    nlohmann::ordered_json doc;
    doc["newcomer"] = {
        {"moveSize", options.moveSize}, {"runs", options.runs}, {"seed", options.seed}};
    doc["levels"] = nlohmann::ordered_json::array();
    for (const NewcomerLevel& l : levels) {
        // The JSON library reads a list of name and value pairs as an object, so each level
        // becomes one object in the array.
        doc["levels"].push_back(
            {{"level", l.level}, {"name", l.name}, {"runs", l.runs}, {"won", l.won}});
    }
    return doc.dump(2);
}

}  // namespace app
