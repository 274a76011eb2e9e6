/*
 * Answers HTTP posts of progression batches by running them through the key check, the batch
 * check, the player's rate limit and the warehouse writer, in that order. Create must succeed
 * first, as it starts the writer; then Bind sets up the routes and the port, and Serve blocks
 * until Stop. HandleBatch runs on the server's pool threads, several at once, and holds its thread
 * until the rows are stored or the wait runs out.
 */
#include "services/collector/Collector.h"

#include <httplib.h>

#include <chrono>

#include <fmt/format.h>

namespace services {
namespace {

constexpr auto kLongestWrite = std::chrono::seconds(15);
constexpr double kBusyRetry = 2.0;

// A steady clock does not jump when the system time is set, so the rate limiter's elapsed times
// stay meaningful.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The result points into the caller's `value`, which must outlive its use. Null keeps an absent
// header distinct from an empty one.
const std::string* Header(const httplib::Request& request, const char* name, std::string& value) {
    if (!request.has_header(name))
        return nullptr;
    value = request.get_header_value(name);
    return &value;
}

}  // namespace

Collector::Collector(const CollectorSettings& settings)
    : settings_(settings), rates_(settings.ratePerSecond, settings.rateBurst) {}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the full
// type to delete it. Members go in reverse order: the server first, then the writer.
Collector::~Collector() = default;

std::unique_ptr<Collector> Collector::Create(const CollectorSettings& settings,
                                             std::string& error) {
    if (settings.key.empty()) {
        error = "no ingest key: give it in a setting file (--key-file)";
        return nullptr;
    }
    std::unique_ptr<Collector> collector(new Collector(settings));
    collector->writer_ = WarehouseWriter::Start(settings.writer, error);
    if (!collector->writer_)
        return nullptr;
    return collector;
}

Answer Collector::HandleBatch(const std::string* key, const std::string* dropped,
                              std::string_view body, double now) {
    // The key comes first so that a stranger's body is not parsed. The rate comes after the batch
    // check because the player is only known from the lines; a refused batch therefore costs no
    // token.
    if (const auto refusal = CheckIngestKey(key, settings_.key))
        return {refusal->status, refusal->message + "\n"};
    auto checked = CheckBatch(body, dropped, settings_.limits);
    if (const Refusal* refusal = std::get_if<Refusal>(&checked))
        return {refusal->status, refusal->message + "\n"};
    CheckedBatch& batch = std::get<CheckedBatch>(checked);
    if (const double wait = rates_.Take(batch.player, now); wait > 0.0)
        return {429, "too many requests from this player; try again later\n", wait};
    // Counted now, since the batch is moved into the writer on the next line.
    const std::size_t lines = batch.rows.size();
    std::optional<std::future<std::string>> stored = writer_->Write(std::move(batch));
    if (!stored)
        return {503, "the warehouse is behind; try again later\n", kBusyRetry};
    // Giving up here does not withdraw the batch: the writer still holds it and may store it after
    // this answer.
    if (stored->wait_for(kLongestWrite) != std::future_status::ready)
        return {503, "the warehouse did not answer in time; try again later\n", kBusyRetry};
    const std::string error = stored->get();
    if (!error.empty())
        return {503, "the warehouse did not take the lines; try again later\n", kBusyRetry};
    return {200, fmt::format("{{\"accepted\":{}}}\n", lines)};
}

bool Collector::Bind(std::string& error) {
    server_ = std::make_unique<httplib::Server>();
    const int threads = settings_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Larger bodies than the batch limit are read, so the 413 can say how large.
    server_->set_payload_max_length(4 * settings_.limits.maxBodyBytes);
    server_->set_keep_alive_max_count(1000);
    server_->Post("/v1/events", [this](const httplib::Request& request,
                                       httplib::Response& response) {
        std::string key;
        std::string dropped;
        const Answer answer = HandleBatch(Header(request, "X-Ingest-Key", key),
                                          Header(request, "X-Outbox-Dropped", dropped),
                                          request.body, SteadySeconds());
        response.status = answer.status;
        // The header takes whole seconds, so the wait is rounded up: 0.2 becomes 1, while 2.0
        // stays 2.
        if (answer.retryAfter > 0.0)
            response.set_header("Retry-After",
                                std::to_string(static_cast<long>(answer.retryAfter + 0.999)));
        response.set_content(answer.body, answer.status == 200 ? "application/json" : "text/plain");
    });
    // A browser asks first whether a page of another origin may send the key's header.
    server_->Options("/v1/events", [](const httplib::Request&, httplib::Response& response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "POST");
        response.set_header("Access-Control-Allow-Headers",
                            "Content-Type, X-Ingest-Key, X-Outbox-Dropped");
        response.set_header("Access-Control-Max-Age", "600");
    });
    server_->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("Access-Control-Allow-Origin", "*");
    });
    server_->Get("/health", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok\n", "text/plain");
    });
    // Port 0 lets the system choose, and Port() then tells the real number. Failure of either kind
    // of bind leaves `port_` at -1.
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.host.c_str());
    } else if (server_->bind_to_port(settings_.host.c_str(), settings_.port)) {
        port_ = settings_.port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        error = fmt::format("cannot listen on {}:{}", settings_.host, settings_.port);
        return false;
    }
    return true;
}

// Needs a successful Bind, which creates the server.
void Collector::Serve() {
    server_->listen_after_bind();
}

void Collector::Stop() {
    // Before Bind there is no server to stop.
    if (server_)
        server_->stop();
}

}  // namespace services
