// Where a session's progression reports go: the events file when one is given
// (--events; a file of lines that reports and counts the lines it cannot write,
// LineFile.h), and always the outbox in the player's data store, which sends
// them to the collector when an address is set.
//
// The collector's address and ingest key come from the data folder's
// analytics.json, {"url":"http://HOST:PORT/v1/events","key":"...","drainSeconds":2},
// and --analytics-url gives the address instead; with no address nothing leaves
// the machine (the outbox keeps the reports, bounded, until one is set). The key
// is never written to the log. Pump runs each frame on the game's thread; the
// network's work is the transport's (MakeOutboxTransport). When the session
// ends, the reports still waiting get up to drainSeconds (1 s by default) to
// reach the collector; the rest wait in the outbox for the next run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "publisher/Outbox.h"
#include "publisher/OutboxSender.h"
#include "publisher/PublisherSdk.h"

namespace app {

struct SessionOptions;

struct AnalyticsSettings {
    std::string url;
    std::string key;
    double drainSeconds = 1.0;
};

// The settings of the data folder's analytics.json (none when there is no such
// file); false with `error` naming the file and the field when it cannot be used.
bool ReadAnalyticsSettings(const std::string& file, AnalyticsSettings& settings,
                           std::string& error);
// Whether `url` is an http:// or https:// address with a host.
bool IsCollectorUrl(const std::string& url);

// The transport of this build (CurlTransport.cpp, or the web build's FetchTransport.cpp).
std::unique_ptr<publisher::OutboxTransport> MakeOutboxTransport();

class SessionAnalytics {
public:
    // The sinks of a session whose saves are `store`; null with one line in
    // `errors` when the events file cannot be opened.
    static std::unique_ptr<SessionAnalytics> Start(const SessionOptions& options,
                                                   engine::KeyValueStore& store,
                                                   std::vector<std::string>& errors);
    ~SessionAnalytics();

    publisher::EventSink* Sink() { return &sinks_; }
    void Pump();
    publisher::Outbox& Outbox() { return *outbox_; }
    // "N lines could not be written to the events file 'FILE'", or empty.
    std::string LostLines() const;

private:
    class FileSink;
    SessionAnalytics() = default;

    std::unique_ptr<FileSink> file_;
    std::unique_ptr<publisher::Outbox> outbox_;
    std::unique_ptr<publisher::OutboxSender> sender_;
    publisher::FanOutSink sinks_;
    double drainSeconds_ = 1.0;
};

}  // namespace app
