// Sends the outbox's lines to the collector in batches, and deletes them only
// once the collector has acknowledged them.
//
// One batch is in flight at a time. The sender runs on the game's thread: Pump
// (each frame, cheap when there is nothing to do) takes a finished request's
// answer from the transport and starts the next batch when one is due. The
// transport does the network's work away from that thread (a worker thread with
// libcurl on the desktop, the browser's fetch on the web: OutboxTransport).
//
// A batch is the oldest waiting lines (at most kBatchLines, kBatchBytes), POSTed
// to the collector's address with the ingest key in "X-Ingest-Key" and the
// player's dropped count in "X-Outbox-Dropped". The answers:
//   2xx            the lines are acknowledged and deleted; the next batch goes at once.
//   413            the batch was too large: the next ones carry half as many lines.
//   429 and 503    the collector is busy: try again after its Retry-After, or the back-off.
//   other answers, no answer: the batch stays; try again after the back-off.
// The back-off is 1 s after the first failure, doubling up to 60 s, each wait
// drawn between half and all of that (so many players do not retry in step).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "publisher/Outbox.h"

namespace publisher {

struct OutboxRequest {
    std::string url;
    std::string key;
    std::int64_t dropped = 0;
    std::string body;
};

struct OutboxAnswer {
    int status = 0;           // the HTTP status; 0 when no answer came
    double retryAfter = 0.0;  // seconds, from Retry-After; 0 when none
    std::string message;      // the collector's text, or why no answer came
};

class OutboxTransport {
public:
    virtual ~OutboxTransport() = default;
    // Starts sending (never while one request is in flight).
    virtual void Post(OutboxRequest request) = 0;
    // The answer of the request in flight once it has come.
    virtual std::optional<OutboxAnswer> Poll() = 0;
};

struct SenderSettings {
    std::string url;  // the collector's address; empty: nothing is sent
    std::string key;  // the ingest key
};

class OutboxSender {
public:
    static constexpr std::size_t kBatchLines = 500;
    static constexpr std::size_t kBatchBytes = 60 * 1024;  // within fetch's keepalive limit
    static constexpr double kFirstBackOff = 1.0;
    static constexpr double kLongestBackOff = 60.0;

    OutboxSender(Outbox& outbox, std::unique_ptr<OutboxTransport> transport,
                 SenderSettings settings, std::uint64_t jitterSeed = std::random_device{}());

    // `now` in seconds on a steady clock.
    void Pump(double now);
    // Nothing waits to be sent and nothing is in flight.
    bool Idle() const;
    // Seconds until the next attempt when waiting on the back-off (0: due now).
    double WaitBefore(double now) const;
    int Failures() const { return failures_; }

private:
    void Answered(const OutboxAnswer& answer, double now);
    void BackOff(double now, double retryAfter);

    Outbox& outbox_;
    std::unique_ptr<OutboxTransport> transport_;
    SenderSettings settings_;
    std::mt19937_64 jitter_;
    std::size_t batchLines_ = kBatchLines;
    bool inFlight_ = false;
    std::int64_t inFlightLast_ = -1;
    double dueAt_ = 0.0;
    int failures_ = 0;
    std::string lastProblem_;
};

}  // namespace publisher
