/*
 * Passes a pulse's length in milliseconds on to the browser's vibration call, and does nothing
 * where the browser lacks one.
 */
#include "apps/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, runner_js_vibrate, (int milliseconds), {
    if (navigator.vibrate)
        navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

namespace app {

void WebHaptics::Vibrate(const engine::HapticPulse& pulse) {
    runner_js_vibrate(pulse.milliseconds);
}

}  // namespace app
