// The publisher's analytics SDK, as far as the game uses it: level progression events.
//
// The SDK has one instance per game session (Instance() is the current
// session's, kept in its context: engine/context/SessionContext.h), so two
// sessions in one process report apart. Each TrackProgressionEvent is handed to
// the installed sink, which writes it as one JSON line,
//   {"status":"Start","progression":"Level_0","score":0}
// (the players' file of lines, apps/common/LineFile.h; memory in tests) or
// keeps it in the outbox for the collector (Outbox.h). With no sink the events
// are dropped. The interface is the SDK's, so a real SDK can take this
// library's place (it would be one per process: only tests run two sessions
// in one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace publisher {

enum class ProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
std::string_view ToName(ProgressionStatus status);

class EventSink {
public:
    virtual ~EventSink() = default;
    // One report; by default written as the SDK's line.
    virtual void Report(ProgressionStatus status, std::string_view progression, int score);
    virtual void WriteLine(std::string_view line) = 0;
};

// Hands every report to each of its sinks (not owned), in order.
class FanOutSink final : public EventSink {
public:
    void Add(EventSink* sink) { sinks_.push_back(sink); }
    void Report(ProgressionStatus status, std::string_view progression, int score) override;
    void WriteLine(std::string_view line) override;

private:
    std::vector<EventSink*> sinks_;
};

class MemoryEventSink final : public EventSink {
public:
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

class PublisherSdk {
public:
    // The current session's SDK.
    static PublisherSdk& Instance();

    void TrackProgressionEvent(ProgressionStatus status, std::string_view progression, int score);

    // Installs the sink (not owned); returns the previous one.
    EventSink* SetSink(EventSink* sink);

private:
    EventSink* sink_ = nullptr;
};

}  // namespace publisher
