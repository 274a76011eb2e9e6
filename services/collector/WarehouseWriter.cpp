/*
 * Gathers the batches of many requests into shared INSERTs, with one queue and one thread for each
 * ClickHouse shard. Write picks the shard from the player, queues the batch and returns a future;
 * Run takes the whole queue, sends it and fulfils the futures with an empty string or the error.
 * Callers and the thread meet only in the shard's queue, under its mutex.
 */
#include "services/collector/WarehouseWriter.h"

#include <chrono>

#include <fmt/format.h>

#include "services/warehouse/ClickHouseHttp.h"

namespace services {

// `mutex` guards `waiting`, `waitingRows` and `stopping`. Once the thread runs, `http` is used by
// it alone, so it needs no lock.
struct WarehouseWriter::Shard {
    std::unique_ptr<ClickHouseHttp> http;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Pending> waiting;
    std::size_t waitingRows = 0;
    bool stopping = false;
    std::thread thread;
};

WarehouseWriter::WarehouseWriter(const WriterSettings& settings) : settings_(settings) {}

// The same player gets the same shard as long as the number of shards stays the same. `shards`
// must not be 0. The cast to unsigned char keeps the result equal on platforms where char is
// signed and where it is not.
std::size_t ShardOf(const std::string& player, std::size_t shards) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : player) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash % shards);
}

std::unique_ptr<WarehouseWriter> WarehouseWriter::Start(const WriterSettings& settings,
                                                        std::string& error) {
    if (settings.shards.empty()) {
        error = "no ClickHouse shard given";
        return nullptr;
    }
    std::unique_ptr<WarehouseWriter> writer(new WarehouseWriter(settings));
    for (const std::string& url : settings.shards) {
        auto shard = std::make_unique<Shard>();
        shard->http = ClickHouseHttp::Connect(url, error);
        if (!shard->http)
            return nullptr;
        writer->shards_.push_back(std::move(shard));
    }
    // Threads start only after every shard has a connection object, so the early return above
    // leaves none running.
    for (auto& shard : writer->shards_)
        shard->thread = std::thread([w = writer.get(), s = shard.get()] { w->Run(*s); });
    return writer;
}

WarehouseWriter::~WarehouseWriter() {
    // All shards are told to stop before any is joined, so they empty their queues side by side.
    for (auto& shard : shards_) {
        {
            std::lock_guard lock(shard->mutex);
            shard->stopping = true;
        }
        shard->wake.notify_all();
    }
    for (auto& shard : shards_) {
        if (shard->thread.joinable())
            shard->thread.join();
    }
}

std::optional<std::future<std::string>> WarehouseWriter::Write(CheckedBatch batch) {
    Shard& shard = *shards_[ShardOf(batch.player, shards_.size())];
    Pending pending{std::move(batch), {}};
    // The future has to be taken before `pending` is moved into the queue.
    std::future<std::string> done = pending.done.get_future();
    {
        std::lock_guard lock(shard.mutex);
        // Counts rows still queued, not those Run has already taken. A batch that would pass the
        // limit is refused at once instead of making the caller wait.
        if (shard.waitingRows + pending.batch.rows.size() > settings_.maxWaitingRows)
            return std::nullopt;
        shard.waitingRows += pending.batch.rows.size();
        shard.waiting.push_back(std::move(pending));
    }
    shard.wake.notify_all();
    return done;
}

void WarehouseWriter::Run(Shard& shard) {
    std::vector<Pending> taken;
    std::string events;
    std::string drops;
    for (;;) {
        {
            std::unique_lock lock(shard.mutex);
            // Stopping alone does not end the loop: the thread returns only when the queue is
            // empty too, so batches already accepted are still sent.
            shard.wake.wait(lock, [&] { return shard.stopping || !shard.waiting.empty(); });
            if (shard.waiting.empty())
                return;  // stopping, nothing left
            // Let more requests join this INSERT, unless enough rows wait already.
            shard.wake.wait_for(lock, std::chrono::milliseconds(settings_.flushMs), [&] {
                return shard.stopping || shard.waitingRows >= settings_.flushRows;
            });
            // The swap empties the queue in one step, and the lock is released before the slow
            // HTTP calls, so Write is not held up by them.
            taken.swap(shard.waiting);
            shard.waitingRows = 0;
        }
        events.clear();
        drops.clear();
        for (const Pending& p : taken) {
            // One row reads player, 7, Fail, Level_3, 3, 0 with tabs between. Nothing is escaped:
            // the strict rules allow only hex digits in the player, and the rest are numbers and
            // fixed names.
            for (const EventRow& row : p.batch.rows) {
                fmt::format_to(std::back_inserter(events), "{}\t{}\t{}\tLevel_{}\t{}\t{}\n",
                               p.batch.player, row.seq, publisher::ToName(row.status), row.level,
                               row.level, row.score);
            }
            if (p.batch.dropped && *p.batch.dropped > 0)
                fmt::format_to(std::back_inserter(drops), "{}\t{}\n", p.batch.player,
                               *p.batch.dropped);
        }
        std::string answer;
        std::string error;
        bool stored = shard.http->Run(
            "INSERT INTO ember.progression_events_local "
            "(player, seq, status, progression, level_number, score) FORMAT TabSeparated",
            events, answer, error);
        // Drop counts go out only after the events were stored, and only if some batch reported
        // more than 0.
        if (stored && !drops.empty())
            stored = shard.http->Run(
                "INSERT INTO ember.outbox_drops_local (player, dropped) FORMAT TabSeparated", drops,
                answer, error);
        // Everyone in the shared INSERT gets the same outcome.
        for (Pending& p : taken)
            p.done.set_value(stored ? std::string() : error);
        taken.clear();
    }
}

}  // namespace services
