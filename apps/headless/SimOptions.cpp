#include "apps/headless/SimOptions.h"

#include <cmath>

namespace app {

std::string SimUsage() {
    return "usage: runner-sim [options]\n" + PlayerUsage() +
           "  --dt SECONDS         frame time (default 1/60)\n"
           "  --seconds S          game seconds to run (default 10)\n"
           "  --frames N           frames to run (instead of --seconds)\n"
           "  --screen WxH         screen size in pixels (default 1080x1920)\n"
           "  --dump-at T1,T2,...  game times at which to describe the scene\n"
           "  --dump FILE          where those descriptions go, one JSON line each\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    static_cast<PlayerOptions&>(o) = DefaultPlayerOptions();
    double seconds = 10.0;
    long long frames = -1;
    OptionReader reader(args);
    for (std::string arg; reader.Next(arg);) {
        bool ok = true;
        switch (ReadPlayerOption(reader, o)) {
            case OptionTaken::Yes:
                continue;
            case OptionTaken::Failed:
                ok = false;
                break;
            case OptionTaken::No:
                if (arg == "--dump") {
                    ok = reader.Value(o.dumpFile);
                } else if (arg == "--seconds") {
                    ok =
                        reader.Number(seconds, 0.0, 1e9, false, "a number of seconds of 0 or more");
                } else if (arg == "--frames") {
                    ok = reader.WholeNumber(frames, 0, 100000000,
                                            "a whole number of frames of 0 or more");
                } else if (arg == "--screen") {
                    ok = reader.Size(o.session.screenWidth, o.session.screenHeight);
                } else if (arg == "--dump-at") {
                    ok = reader.Times(o.dumpAt);
                } else {
                    ok = reader.Fail("unknown option '" + arg + "'");
                }
                break;
        }
        if (!ok) {
            error = reader.Error();
            return std::nullopt;
        }
    }
    if (!o.dumpAt.empty() && o.dumpFile.empty()) {
        error = "--dump-at needs --dump FILE";
        return std::nullopt;
    }
    if (o.dt <= 0.f)
        o.dt = 1.f / 60.f;
    o.frames = frames >= 0 ? static_cast<int>(frames)
                           : static_cast<int>(std::llround(seconds / static_cast<double>(o.dt)));
    return o;
}

}  // namespace app
