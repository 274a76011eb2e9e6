/*
 * Makes itself the current haptics output, logs the pulses it is given and puts the earlier output
 * back at its end.
 */
#include "apps/common/HapticsLog.h"

#include <string>

#include "engine/platform/Log.h"

namespace app {

HapticsLog::HapticsLog() : before_(engine::HapticsOutput::Current()) {
    engine::HapticsOutput::SetCurrent(this);
}

HapticsLog::~HapticsLog() {
    // An output installed later stays in place.
    if (engine::HapticsOutput::Current() == this)
        engine::HapticsOutput::SetCurrent(before_);
}

void HapticsLog::Vibrate(const engine::HapticPulse& pulse) {
    engine::Log::Info("[Haptics] " + std::string(pulse.name) + " " +
                      std::to_string(pulse.milliseconds) + " ms");
}

}  // namespace app
