// Where vibration goes when the game does not reach the phone's haptics plug-in
// itself: the interface an app implements (the web page's vibration API, a log
// of what would vibrate on the desktop and in the simulator) and the slot of the
// session's context it is installed in (SessionContext.h), like the audio
// backend's: each session has its own output, or none.
//
// A pulse has a name (what it is for: "Light", "Heavy", ...), a length in
// milliseconds and an amplitude from 1 to 255 for outputs that can vary it.
// Without an installed output nothing vibrates and nothing else changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/context/SessionContext.h"

namespace engine {

struct HapticPulse {
    std::string_view name;
    std::int32_t milliseconds = 0;
    std::int32_t amplitude = 255;
};

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Vibrate(const HapticPulse& pulse) = 0;

    // The current session's output, or null.
    static HapticsOutput* Current() { return Installed().output; }
    // Installs the current session's output (null: none); the caller keeps it
    // alive while installed.
    static void SetCurrent(HapticsOutput* output) { Installed().output = output; }

private:
    struct Slot {
        HapticsOutput* output = nullptr;
    };
    static Slot& Installed() { return SessionContext::Current().Get<Slot>(); }
};

}  // namespace engine
