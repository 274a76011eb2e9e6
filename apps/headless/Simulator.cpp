#include "apps/headless/Simulator.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "apps/common/FrameInput.h"
#include "apps/common/SceneDump.h"
#include "apps/headless/LevelCheck.h"
#include "apps/headless/SimOptions.h"
#include "engine/platform/Device.h"

namespace app {
namespace {

int Fail(const std::string& message) {
    std::cerr << "runner-sim: " << message << "\n";
    return 2;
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
    std::ofstream dump;
    if (!options->dumpFile.empty()) {
        dump.open(options->dumpFile, std::ios::app);
        if (!dump)
            return Fail("cannot write the dump file '" + options->dumpFile + "'");
    }

    GameSession session;  // current from here on: what follows sets up its context
    engine::Device::Set(engine::DeviceType::Desktop, "headless simulator", "runner-sim");
    if (extraTypes)
        extraTypes(session.Types());
    std::vector<std::string> errors;
    if (!session.Start(input.SessionFor(options->session), errors)) {
        for (const std::string& e : errors)
            std::cerr << e << "\n";
        return Fail("the scene could not be started (" + std::to_string(errors.size()) +
                    (errors.size() == 1 ? " problem)" : " problems)"));
    }

    if (options->levels) {
        LevelCheckOptions check;
        check.firstLevel = *options->session.startLevel;
        check.lastLevel = options->levels->second;
        check.dt = options->dt;
        check.seed = options->session.seed;
        check.reportFile = options->reportFile;
        check.mapsDir = options->mapsDir;
        std::vector<LevelOutcome> outcomes;
        if (!RunLevelCheck(session, check, outcomes, error))
            return Fail(error);
        int won = 0;
        for (const LevelOutcome& o : outcomes)
            won += o.last.won ? 1 : 0;
        std::cout << "level check: " << won << " of " << outcomes.size() << " levels won\n";
        return 0;
    }

    if (!input.Begin(session, options->dt, false, error))
        return Fail(error);
    std::vector<double> dumpAt = options->dumpAt;
    std::sort(dumpAt.begin(), dumpAt.end());
    std::size_t nextDump = 0;
    for (int frame = 1; input.Replaying() ? !input.ReplayEnded() : frame <= options->frames;
         ++frame) {
        float dt = options->dt;
        if (!input.BeforeFrame(session, dt, error))
            return Fail(error);
        session.Frame(dt);
        const double now = session.GetRuntime().Now();
        while (nextDump < dumpAt.size() && dumpAt[nextDump] <= now + 1e-6) {
            dump << DumpScene(session.GetScene(), now) << "\n";
            ++nextDump;
        }
    }
    if (!input.End(error))
        return Fail(error);
    return 0;
}

}  // namespace app
