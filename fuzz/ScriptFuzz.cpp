// Fuzzes the pointer script parser and the replay parser built on it (a replay
// is a script whose comment lines carry its header and frames; the browser build
// hands them out). Each input is a script or replay file: a parsed script must
// be sorted by time with every position within the screen bounds, and it is
// then played against an empty scene (click and text targets are not found,
// which must be an error, not a crash); a parsed replay's frames must be within
// the longest run, each 0 to 1 s long.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/common/InputScript.h"
#include "apps/common/PlayerOptions.h"
#include "apps/common/Replay.h"
#include "engine/input/Input.h"
#include "fuzz/FuzzLog.h"

namespace {

void CheckScript(const app::InputScript& script) {
    double last = 0.0;
    for (const app::ScriptCommand& c : script.commands) {
        if (!(c.time >= last) || c.line < 1 || std::fabs(c.position.x) > app::kMaxScriptPixels ||
            std::fabs(c.position.y) > app::kMaxScriptPixels)
            __builtin_trap();
        last = c.time;
    }
    engine::SessionContext context;  // a pointer of this input's own
    const engine::ContextScope bound(context);
    fuzz::SilenceLog();
    engine::Scene scene;
    app::ScriptPlayer player(script);
    std::string error;
    for (double t = 0.0; t <= last + 1.0 && t < 100.0; t += 0.25) {
        if (!player.QueueDue(t, scene, error))
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto script = app::ParseInputScript("fuzz.txt", text, error))
        CheckScript(*script);
    if (const auto replay = app::ParseReplay("fuzz.txt", text, error)) {
        std::uint64_t frames = 0;
        for (const app::ReplayFrameRun& run : replay->frames) {
            if (!(run.dt >= 0.f && run.dt <= 1.f) || run.count < 1)
                __builtin_trap();
            frames += run.count;
        }
        if (frames != replay->frameCount || frames > static_cast<std::uint64_t>(app::kMaxFrames))
            __builtin_trap();
        CheckScript(replay->script);
    }
    return 0;
}
