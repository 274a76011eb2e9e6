// The durable outbox of progression reports: every report the game makes is
// kept in the player's data store until a collector has acknowledged it.
//
// Each line is an outbox line (ProgressionLine.h) with the player's id, made
// once from 128 random bits and stored, and the next number of the player's
// sequence. The store holds, besides "Outbox/player":
//   "Outbox/<slot>"  one line, slot = seq modulo the capacity (a ring);
//   "Outbox/state"   {"head":H,"next":N,"dropped":D}: the lines H to N-1 wait to
//                    be sent, D lines were dropped unsent.
// Adding a line is two writes, the line and then the state, each durable when
// the store's Set returns (the saves' own discipline). A kill between the two
// loses nothing: the line names its seq, so opening finds the line at slot N
// that says N and counts it in. Acknowledging lines is one write of the state.
// A line is only deleted (its slot written over, or passed by the head) once
// acknowledged, or when the outbox is full: then the oldest line gives way to
// the new one and the dropped count, sent with every batch, grows by one.
//
// A store whose state cannot be read (busy, refused) is never written: the
// outbox keeps this run's lines in memory, as the saves do. Everything runs on
// the caller's thread; the outbox holds the waiting lines in memory too, so
// taking a batch reads nothing from the store.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "publisher/PublisherSdk.h"

namespace publisher {

struct OutboxLimits {
    std::int64_t capacity = 5000;  // lines kept unsent at most
};

struct OutboxBatch {
    std::string body;  // the lines, each ended by a newline
    std::int64_t lastSeq = -1;
    std::size_t lines = 0;
};

class Outbox final : public EventSink {
public:
    // Opens the outbox kept in `store` (not owned; it must outlive the outbox).
    // `randomBits` makes the player id on first use (tests give their own).
    Outbox(engine::KeyValueStore& store, OutboxLimits limits,
           const std::function<std::uint64_t()>& randomBits);
    Outbox(engine::KeyValueStore& store, OutboxLimits limits);

    // Keeps the report as the next outbox line.
    void Report(ProgressionStatus status, std::string_view progression, int score) override;
    // A line of the SDK's own (ProgressionLineText), kept as the report it is.
    void WriteLine(std::string_view line) override;

    // The oldest waiting lines, at most `maxLines` and `maxBytes` (but always one
    // line when any waits); false when none waits.
    bool NextBatch(std::size_t maxLines, std::size_t maxBytes, OutboxBatch& batch) const;
    // The collector has taken every line up to `lastSeq`.
    void Acknowledge(std::int64_t lastSeq);

    const std::string& Player() const { return player_; }
    std::int64_t Waiting() const { return next_ - head_; }
    std::int64_t Dropped() const { return dropped_; }
    std::int64_t NextSeq() const { return next_; }
    // Whether the lines reach the store (false: this run's lines live in memory only).
    bool Durable() const { return durable_; }

private:
    void Open(const std::function<std::uint64_t()>& randomBits);
    std::string SlotKey(std::int64_t seq) const;
    bool Store(std::string_view key, std::string_view value);
    bool StoreState();

    engine::KeyValueStore& store_;
    OutboxLimits limits_;
    std::string player_;
    std::int64_t head_ = 0;
    std::int64_t next_ = 0;
    std::int64_t dropped_ = 0;
    std::deque<std::string> waiting_;  // the lines head_ to next_ - 1
    bool durable_ = true;
    bool reportedFull_ = false;
};

}  // namespace publisher
