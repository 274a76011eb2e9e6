// Drops the log's lines while it exists (the simulator prints them; printing is
// the app's cost, not the game's), allocating nothing.
#pragma once

#include "engine/platform/Log.h"

namespace bench {

class QuietLog final : public engine::LogSink {
public:
    QuietLog() : previous_(engine::Log::SetSink(this)) {}
    ~QuietLog() override { engine::Log::SetSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    void Write(const engine::LogEntry&) override {}

private:
    engine::LogSink* previous_;
};

}  // namespace bench
