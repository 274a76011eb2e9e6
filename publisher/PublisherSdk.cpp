/*
 * Carries a progression event from the game to whichever sink is installed in the current
 * session's SDK object. TrackProgressionEvent calls the sink's Report, whose default builds the
 * JSON text and passes it to WriteLine.
 */
#include "publisher/PublisherSdk.h"

#include "publisher/ProgressionLine.h"

#include "engine/context/SessionContext.h"

namespace publisher {

std::string_view ToName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Undefined";
}

void EventSink::Report(ProgressionStatus status, std::string_view progression, int score) {
    WriteLine(ProgressionLineText(status, progression, score));
}

// Forwards the report itself rather than a finished line, so a sink that overrides Report still
// gets the separate values.
void FanOutSink::Report(ProgressionStatus status, std::string_view progression, int score) {
    for (EventSink* sink : sinks_)
        sink->Report(status, progression, score);
}

void FanOutSink::WriteLine(std::string_view line) {
    for (EventSink* sink : sinks_)
        sink->WriteLine(line);
}

PublisherSdk& PublisherSdk::Instance() {
    return engine::SessionContext::Current().Get<PublisherSdk>();
}

void PublisherSdk::TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                                         int score) {
    if (sink_ == nullptr)
        return;
    sink_->Report(status, progression, score);
}

// Handing back the previous sink lets a caller restore it later; null uninstalls.
EventSink* PublisherSdk::SetSink(EventSink* sink) {
    EventSink* previous = sink_;
    sink_ = sink;
    return previous;
}

}  // namespace publisher
