// What would vibrate where nothing can (the desktop without a Java bridge, the
// simulator): each pulse as one log line, "[Haptics] Light 15 ms", so a person
// and a test can see it. Installed as the haptics output while it lives.
#pragma once

#include "engine/platform/HapticsOutput.h"

namespace app {

class HapticsLog final : public engine::HapticsOutput {
public:
    HapticsLog();
    ~HapticsLog() override;
    HapticsLog(const HapticsLog&) = delete;
    HapticsLog& operator=(const HapticsLog&) = delete;

    void Vibrate(const engine::HapticPulse& pulse) override;

private:
    engine::HapticsOutput* before_;
};

}  // namespace app
