/*
 * Runs one headless session from a command line and turns its result into an exit status. The
 * options are parsed first, then the input and the output files are opened, so a file that cannot
 * be opened ends the run before a session exists. After that the run takes one of three ways: a
 * newcomer check, which leaves the local session unstarted; a level check on the started session;
 * or a plain loop that feeds input, advances the session, then records cues and scene dumps.
 */
#include "apps/headless/Simulator.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "apps/common/FrameInput.h"
#include "apps/common/HapticsLog.h"
#include "apps/common/LineFile.h"
#include "apps/common/SceneDump.h"
#include "apps/headless/CueRecorder.h"
#include "apps/headless/LevelCheck.h"
#include "apps/headless/NewcomerCheck.h"
#include "apps/headless/SimOptions.h"
#include "engine/audio/MixMeter.h"
#include "engine/platform/Device.h"

namespace app {
namespace {

// Returns the status itself, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "runner-sim: " << message << "\n";
    return 2;
}

// 1 after naming what was lost when analytics, dump or cue lines could not be written, else 0.
int LostLines(const GameSession& session, const LineFile* dump, const LineFile* cues) {
    int status = 0;
    // A null file was not asked for and counts as an empty message. The loop goes on after the
    // first loss, so two losses give two lines on standard error and still status 1.
    for (const std::string& lost :
         {session.LostEventLines(), dump != nullptr ? dump->LostLinesMessage() : "",
          cues != nullptr ? cues->LostLinesMessage() : ""}) {
        if (lost.empty())
            continue;
        std::cerr << "runner-sim: " << lost << "\n";
        status = 1;
    }
    return status;
}

// The settings both checks share. options.levels must hold a value here; both callers test it
// first.
CheckedLevels CheckedLevelsOf(const SimOptions& options) {
    CheckedLevels levels;
    levels.firstLevel = *options.session.startLevel;
    levels.lastLevel = options.levels->second;
    levels.dt = options.dt;
    levels.seed = options.session.seed;
    levels.reportFile = options.reportFile;
    return levels;
}

}  // namespace

int RunSimulator(const std::vector<std::string>& args,
                 const std::function<void(engine::TypeRegistry&)>& extraTypes) {
    std::string error;
    const auto options = ParseSimOptions(args, error);
    if (!options)
        return Fail(error + "\n" + SimUsage());
    if (options->help) {
        std::cout << SimUsage();
        return 0;
    }

    FrameInput input;
    if (!input.Load(*options, error))
        return Fail(error);
    std::unique_ptr<LineFile> dump;
    if (!options->dumpFile.empty()) {
        dump = LineFile::Open(options->dumpFile, "the dump file", error);
        if (!dump)
            return Fail(error);
    }
    std::unique_ptr<LineFile> cueFile;
    if (!options->cuesFile.empty()) {
        cueFile = LineFile::Open(options->cuesFile, "the cues file", error);
        if (!cueFile)
            return Fail(error);
    }

    GameSession session;  // current from here on: what follows sets up its context
    engine::Device::Set(engine::DeviceType::Desktop, "headless simulator", "runner-sim");
    if (options->levels && options->newcomer >= 0.f) {
        NewcomerCheckOptions check;
        // Assigns only the base part of the check's options; the fields the derived type adds are
        // set below.
        static_cast<CheckedLevels&>(check) = CheckedLevelsOf(*options);
        check.moveSize = options->newcomer;
        check.runs = options->runs;
        std::vector<NewcomerLevel> levels;
        if (!RunNewcomerCheck(options->session, check, extraTypes, levels, error))
            return Fail(error);
        for (const NewcomerLevel& l : levels) {
            // l.level counts from zero, so level 0 is printed as level 1.
            std::cout << "newcomer check: level " << l.level + 1 << " (" << l.name << "): " << l.won
                      << " of " << l.runs << " runs won\n";
        }
        return 0;
    }

    // Nothing below names this object; it matters by its lifetime, which lasts until the function
    // returns.
    const HapticsLog haptics;
    // Declared after cueFile, which it is built on, so it is destroyed before the file is.
    std::optional<CueRecorder> cues;
    if (cueFile)
        cues.emplace(*cueFile);
    if (extraTypes)
        extraTypes(session.Types());
    std::vector<std::string> errors;
    if (!session.Start(input.SessionFor(options->session), errors)) {
        const std::vector<std::string> lines = session.StartFailureLines(errors);
        // The last line is kept for Fail, which adds the program's name and gives the status: of
        // three lines, two are printed bare and one prefixed.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            std::cerr << lines[i] << "\n";
        return Fail(lines.back());
    }

    if (options->levels) {
        LevelCheckOptions check;
        static_cast<CheckedLevels&>(check) = CheckedLevelsOf(*options);
        check.mapsDir = options->mapsDir;
        check.measureMix = true;
        std::vector<LevelOutcome> outcomes;
        if (!RunLevelCheck(session, check, outcomes, error))
            return Fail(error);
        int won = 0;
        const LevelOutcome* loudest = nullptr;
        for (const LevelOutcome& o : outcomes) {
            won += o.last.won ? 1 : 0;
            // Strictly greater, so of equally loud levels the first is kept.
            if (loudest == nullptr || o.last.mixPeak > loudest->last.mixPeak)
                loudest = &o;
        }
        std::cout << "level check: " << won << " of " << outcomes.size() << " levels won\n";
        // Rounded to a tenth of a decibel: -3.26 becomes -32.6, then -33, then -3.3. A peak of
        // zero prints no line.
        if (loudest != nullptr && loudest->last.mixPeak > 0.f)
            std::cout << "level check: the mix peaks at "
                      << std::round(engine::MixMeter::Decibels(loudest->last.mixPeak) * 10.f) / 10.f
                      << " dBFS (level " << loudest->last.level << ")\n";
        return LostLines(session, nullptr, nullptr);
    }

    if (!input.Begin(session, options->dt, false, error))
        return Fail(error);
    if (cues)
        cues->Watch(session.GetScene());
    std::vector<double> dumpAt = options->dumpAt;
    // Sorted so that one index can walk the moments as time goes on, whatever order they were
    // given in.
    std::sort(dumpAt.begin(), dumpAt.end());
    std::size_t nextDump = 0;
    // A replay runs until its script ends, and the frame count is then ignored.
    for (int frame = 1; input.Replaying() ? !input.ReplayEnded() : frame <= options->frames;
         ++frame) {
        // Taken afresh from the options, so a change to dt in one frame does not carry over to the
        // next.
        float dt = options->dt;
        if (!input.BeforeFrame(session, dt, error))
            return Fail(error);
        session.Frame(dt);
        const double now = session.GetRuntime().Now();
        if (cues)
            cues->AfterFrame(session.GetScene(), now);
        // The tolerance catches sums of frame times that fall just short: a dump at 0.5 is written
        // when now is 0.4999999. Several moments passed in one frame each get their own dump of
        // the same scene.
        while (nextDump < dumpAt.size() && dumpAt[nextDump] <= now + 1e-6) {
            dump->Write(DumpScene(session.GetScene(), now));
            ++nextDump;
        }
    }
    if (!input.End(error))
        return Fail(error);
    return LostLines(session, dump.get(), cueFile.get());
}

}  // namespace app
