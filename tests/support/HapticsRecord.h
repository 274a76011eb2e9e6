// A haptics output for tests: installed while it lives, it keeps the name of
// every pulse it is given, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/HapticsOutput.h"

namespace testing_support {

class HapticsRecord final : public engine::HapticsOutput {
public:
    HapticsRecord() : before_(Current()) { SetCurrent(this); }
    ~HapticsRecord() override { SetCurrent(before_); }
    HapticsRecord(const HapticsRecord&) = delete;
    HapticsRecord& operator=(const HapticsRecord&) = delete;

    void Vibrate(const engine::HapticPulse& pulse) override { pulses.emplace_back(pulse.name); }

    std::vector<std::string> pulses;

private:
    engine::HapticsOutput* before_;
};

}  // namespace testing_support
