// Silences the platform log of the current session for a fuzz run: content
// errors and warnings are the expected answer to most inputs, and printing them
// would slow every run.
#pragma once

#include "engine/platform/Log.h"

namespace fuzz {

class QuietLog final : public engine::LogSink {
public:
    void Write(const engine::LogEntry&) override {}
};

inline void SilenceLog() {
    static QuietLog quiet;
    engine::Log::SetSink(&quiet);
}

}  // namespace fuzz
