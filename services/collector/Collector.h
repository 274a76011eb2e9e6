// The collector: an HTTP service that takes batches of progression lines from
// the games' outboxes and writes them to the ClickHouse shards.
//
//   POST /v1/events   a batch (BatchCheck.h); 200 {"accepted":N} once its rows
//                     are stored (WarehouseWriter.h); 401/403 for the key, 413
//                     for the size, 400 naming the line and field, 429 with
//                     Retry-After past the player's rate, 503 with Retry-After
//                     while the warehouse cannot take rows.
//   GET /health       200 "ok".
// Answers to refused requests are one line of plain text saying why.
//
// Built on cpp-httplib (Debian's libcpp-httplib): a blocking server with a
// thread pool, keep-alive and a payload limit, small enough to read whole; each
// request's thread waits for its rows' INSERT, which the shard's writer thread
// shares among all requests that arrived meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/collector/BatchCheck.h"
#include "services/collector/RateLimiter.h"
#include "services/collector/WarehouseWriter.h"

namespace httplib {
class Server;
}

namespace services {

struct CollectorSettings {
    std::string host = "127.0.0.1";
    int port = 8088;  // 0: any free port
    std::string key;  // the ingest key (from a setting file; never logged)
    double ratePerSecond = 5.0;
    double rateBurst = 20.0;
    int threads = 64;
    CollectorLimits limits;
    WriterSettings writer;
};

struct Answer {
    int status = 200;
    std::string body;
    double retryAfter = 0.0;  // seconds; 0: no Retry-After
};

class Collector {
public:
    // Null with `error` set when the settings cannot be used.
    static std::unique_ptr<Collector> Create(const CollectorSettings& settings, std::string& error);
    ~Collector();

    // One POST /v1/events: the two headers (null when absent) and the body.
    Answer HandleBatch(const std::string* key, const std::string* dropped, std::string_view body,
                       double now);

    // Binds (false with `error` set), then serves until Stop.
    bool Bind(std::string& error);
    int Port() const { return port_; }
    void Serve();
    void Stop();

private:
    explicit Collector(const CollectorSettings& settings);

    CollectorSettings settings_;
    RateLimiter rates_;
    std::unique_ptr<WarehouseWriter> writer_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

}  // namespace services
