/*
 * Keeps numbered report lines in a ring of store slots and mirrors the waiting ones in memory.
 * Opening reads the player id and the state, picks up lines the state does not yet count, then
 * loads head_ to next_ - 1. Report appends at next_, NextBatch copies from head_ without removing,
 * and Acknowledge moves head_ forward. Between calls waiting_ has one entry per number in that
 * range, so an entry's position gives its number.
 */
#include "publisher/Outbox.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "publisher/ProgressionLine.h"

namespace publisher {
namespace {

constexpr std::string_view kPlayerKey = "Outbox/player";
constexpr std::string_view kStateKey = "Outbox/state";

std::uint64_t DeviceRandomBits() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string NewPlayerId(const std::function<std::uint64_t()>& randomBits) {
    return fmt::format("{:016x}{:016x}", randomBits(), randomBits());
}

struct State {
    std::int64_t head = 0;
    std::int64_t next = 0;
    std::int64_t dropped = 0;
};

// The stored state, or nothing when the text is not one.
std::optional<State> ReadState(const std::string& text) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object and so ends here.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    State state;
    for (auto [name, member] : {std::pair{"head", &state.head}, std::pair{"next", &state.next},
                                std::pair{"dropped", &state.dropped}}) {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0)
            return std::nullopt;
        *member = it->get<std::int64_t>();
    }
    if (state.head > state.next)
        return std::nullopt;
    return state;
}

}  // namespace

Outbox::Outbox(engine::KeyValueStore& store, OutboxLimits limits,
               const std::function<std::uint64_t()>& randomBits)
    : store_(store), limits_(limits) {
    // SlotKey takes the remainder by the capacity, so 0 must not get through.
    limits_.capacity = std::max<std::int64_t>(limits_.capacity, 1);
    Open(randomBits);
}

Outbox::Outbox(engine::KeyValueStore& store, OutboxLimits limits)
    : Outbox(store, limits, DeviceRandomBits) {}

std::string Outbox::SlotKey(std::int64_t seq) const {
    return fmt::format("Outbox/{}", seq % limits_.capacity);
}

void Outbox::Open(const std::function<std::uint64_t()>& randomBits) {
    const engine::StoreRead player = store_.Read(kPlayerKey);
    const engine::StoreRead state = store_.Read(kStateKey);
    // One failed read is enough to turn durable_ off, and that happens before the first write, so
    // a stored outbox that could not be read is not written over.
    for (const engine::StoreRead* read : {&player, &state}) {
        if (read->status == engine::StoreRead::Status::Failed) {
            durable_ = false;
            engine::Log::Error("analytics outbox: the stored outbox cannot be read (" +
                               read->error + "); this run's reports are kept in memory only");
            player_ = NewPlayerId(randomBits);
            return;
        }
    }
    if (player.status == engine::StoreRead::Status::Found && IsPlayerId(player.value)) {
        player_ = player.value;
    } else {
        if (player.status == engine::StoreRead::Status::Found)
            engine::Log::Error(
                "analytics outbox: the stored player id is not one; a new one is made");
        player_ = NewPlayerId(randomBits);
        Store(kPlayerKey, player_);
    }

    if (state.status == engine::StoreRead::Status::Found) {
        const std::optional<State> read = ReadState(state.value);
        if (read) {
            head_ = read->head;
            next_ = read->next;
            dropped_ = read->dropped;
        } else {
            engine::Log::Error("analytics outbox: '" + std::string(kStateKey) + "' is not " +
                               "{\"head\":H,\"next\":N,\"dropped\":D}; the outbox starts afresh");
        }
    }
    // A line written whose state was not: the line at the next slot says it is next.
    for (;;) {
        const std::optional<std::string> line = store_.Get(SlotKey(next_));
        std::string why;
        const auto read = line ? ReadProgressionLine(*line, LineRules::Strict, why) : std::nullopt;
        if (!read || *read->seq != next_ || *read->player != player_)
            break;
        ++next_;
    }
    if (next_ - head_ > limits_.capacity) {  // the lost state had dropped the oldest
        dropped_ += next_ - limits_.capacity - head_;
        head_ = next_ - limits_.capacity;
    }
    for (std::int64_t seq = head_; seq < next_; ++seq) {
        std::optional<std::string> line = store_.Get(SlotKey(seq));
        std::string why;
        const auto read = line ? ReadProgressionLine(*line, LineRules::Strict, why) : std::nullopt;
        if (!read || *read->seq != seq) {
            engine::Log::Error(fmt::format(
                "analytics outbox: line {} is missing or damaged in the store; it is counted as "
                "dropped",
                seq));
            ++dropped_;
            line = std::nullopt;
        }
        // A lost line keeps an empty entry, because NextBatch and Acknowledge work out numbers
        // from positions.
        waiting_.push_back(line.value_or(std::string()));
    }
    StoreState();
}

bool Outbox::Store(std::string_view key, std::string_view value) {
    if (!durable_)
        return false;
    if (store_.Set(key, value))
        return true;
    // Nothing turns this on again, so the error is logged once and later writes return early.
    durable_ = false;
    engine::Log::Error("analytics outbox: the store refused a write; from now on this run's " +
                       std::string("reports are kept in memory only"));
    return false;
}

bool Outbox::StoreState() {
    return Store(kStateKey,
                 fmt::format(R"({{"head":{},"next":{},"dropped":{}}})", head_, next_, dropped_));
}

void Outbox::Report(ProgressionStatus status, std::string_view progression, int score) {
    const std::int64_t seq = next_;
    std::string line = OutboxLineText(player_, seq, status, progression, score);
    Store(SlotKey(seq), line);
    ++next_;
    waiting_.push_back(std::move(line));
    if (next_ - head_ > limits_.capacity) {
        ++head_;
        ++dropped_;
        waiting_.pop_front();
        if (!reportedFull_) {
            reportedFull_ = true;
            engine::Log::Warning(fmt::format(
                "analytics outbox: full at {} lines; the oldest unsent lines give way ({} so far)",
                limits_.capacity, dropped_));
        }
    }
    StoreState();
}

void Outbox::WriteLine(std::string_view text) {
    std::string why;
    const auto line = ReadProgressionLine(text, LineRules::Lenient, why);
    // The line is made anew with this outbox's player and next number; a missing score counts as
    // 0.
    if (line)
        Report(line->status, line->progression, static_cast<int>(line->score.value_or(0)));
}

bool Outbox::NextBatch(std::size_t maxLines, std::size_t maxBytes, OutboxBatch& batch) const {
    batch = OutboxBatch{};
    std::int64_t seq = head_;
    for (const std::string& line : waiting_) {
        // The first line goes in whatever its size. The 1 is for the newline: at a limit of 100
        // with 60 bytes taken, a line of 39 fits and one of 40 waits.
        if (batch.lines > 0 &&
            (batch.lines >= maxLines || batch.body.size() + line.size() + 1 > maxBytes))
            break;
        if (!line.empty()) {  // a line lost in the store is skipped
            batch.body += line;
            batch.body += '\n';
        }
        ++batch.lines;
        // Advances over lost lines too, so acknowledging the batch moves past them.
        batch.lastSeq = seq++;
    }
    return batch.lines > 0;
}

void Outbox::Acknowledge(std::int64_t lastSeq) {
    if (lastSeq < head_)
        return;
    const std::int64_t through = std::min(lastSeq + 1, next_);
    // The head may have moved since the batch was taken, if a full outbox dropped lines: with
    // lastSeq 7 and head now 6, through is 8 and 2 entries go.
    waiting_.erase(waiting_.begin(), waiting_.begin() + (through - head_));
    head_ = through;
    StoreState();
}

}  // namespace publisher
