// Vibration in the browser: the game's pulses through the page's vibration API
// (navigator.vibrate, a length in milliseconds; amplitude is not offered), where
// the browser has it. Browsers honour it only after the player has touched the
// page (the menu's tap) and where the device can vibrate; elsewhere the call is
// ignored. Installed as the haptics output while it lives.
#pragma once

#include "engine/platform/HapticsOutput.h"

namespace app {

class WebHaptics final : public engine::HapticsOutput {
public:
    WebHaptics() { SetCurrent(this); }
    ~WebHaptics() override {
        if (Current() == this)
            SetCurrent(nullptr);
    }
    WebHaptics(const WebHaptics&) = delete;
    WebHaptics& operator=(const WebHaptics&) = delete;

    void Vibrate(const engine::HapticPulse& pulse) override;
};

}  // namespace app
