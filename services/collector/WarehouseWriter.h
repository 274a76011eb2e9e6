// Writes the collector's checked batches to the ClickHouse shards, many
// requests' rows in one INSERT.
//
// Each player's rows go to one shard, shardOf(player) = FNV-1a 64 of the id
// modulo the number of shards, into its local table ember.progression_events_local;
// the dropped count a batch reports goes to ember.outbox_drops_local on the same
// shard. A thread per shard gathers the batches that arrive while it writes,
// waiting at most flushMs after the first (or until flushRows rows wait), and
// writes them in one INSERT over HTTP; every request of that INSERT then learns
// together whether its rows are stored. So a request is answered only once its
// rows are in ClickHouse: a collector killed before that leaves the batch
// unacknowledged and the game sends it again. Rows written twice that way (the
// INSERT done, the answer lost) have the same player and seq: the local table's
// ReplacingMergeTree keeps one of them when it merges, and the funnel query
// counts one before then. No state of the collector's own is needed for that,
// so it holds across restarts and across several collectors.
//
// When more than maxWaitingRows rows wait for a shard, new batches are turned
// away at once (the caller answers 503), so a slow warehouse cannot fill the
// collector's memory.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/collector/BatchCheck.h"

namespace services {

struct WriterSettings {
    std::vector<std::string> shards;  // ClickHouse HTTP addresses, http://HOST:PORT
    int flushMs = 20;
    std::size_t flushRows = 20000;
    std::size_t maxWaitingRows = 200000;
};

std::size_t ShardOf(const std::string& player, std::size_t shards);

class WarehouseWriter {
public:
    // Null with `error` set when a shard's address is not one.
    static std::unique_ptr<WarehouseWriter> Start(const WriterSettings& settings,
                                                  std::string& error);
    ~WarehouseWriter();  // writes what waits, then stops

    // The batch queued for its shard: the future holds "" once its rows are
    // stored, else why they are not. Nothing when too many rows wait already.
    std::optional<std::future<std::string>> Write(CheckedBatch batch);

private:
    struct Pending {
        CheckedBatch batch;
        std::promise<std::string> done;
    };
    struct Shard;

    explicit WarehouseWriter(const WriterSettings& settings);
    void Run(Shard& shard);

    WriterSettings settings_;
    std::vector<std::unique_ptr<Shard>> shards_;
};

}  // namespace services
