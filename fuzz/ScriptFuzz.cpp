// Fuzzes the pointer script parser. Each input is a script file: a parsed script
// must be sorted by time with every position within the screen bounds, and it
// is then played against an empty scene (click and text targets are not found,
// which must be an error, not a crash).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/common/InputScript.h"
#include "engine/input/Input.h"
#include "fuzz/FuzzLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = app::ParseInputScript("fuzz.txt", text, error);
    if (!script)
        return 0;
    double last = 0.0;
    for (const app::ScriptCommand& c : script->commands) {
        if (!(c.time >= last) || c.line < 1 || std::fabs(c.position.x) > app::kMaxScriptPixels ||
            std::fabs(c.position.y) > app::kMaxScriptPixels)
            __builtin_trap();
        last = c.time;
    }
    engine::Scene scene;
    app::ScriptPlayer player(*script);
    for (double t = 0.0; t <= last + 1.0 && t < 100.0; t += 0.25) {
        if (!player.QueueDue(t, scene, error))
            break;
    }
    engine::Input::Reset();
    return 0;
}
