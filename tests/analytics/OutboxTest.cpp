// The outbox: reports kept across a kill at any write, the bound with its
// dropped count, a store that cannot be read; and the sender: a batch deleted
// only once acknowledged, refused and unanswered batches kept with back-off.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/SqliteStore.h"
#include "publisher/Outbox.h"
#include "publisher/OutboxSender.h"
#include "publisher/ProgressionLine.h"
#include "tests/support/Process.h"

namespace {

using publisher::Outbox;
using publisher::OutboxBatch;
using publisher::ProgressionStatus;

// A fixed source in place of random bits. The player id is two draws written in hex, so every
// outbox made with it is 0123456789abcdef twice over.
std::uint64_t Bits() {
    return 0x0123456789abcdefULL;
}

// A store that stops taking writes after `writesLeft` of them, as a process
// killed at that moment leaves its store.
class CutStore final : public engine::KeyValueStore {
public:
    // Keeps a reference only, so the inner store must outlive this one; that is what lets a test
    // read afterwards what had reached the disk.
    CutStore(engine::KeyValueStore& inner, int writesLeft) : inner_(inner), left_(writesLeft) {}
    std::optional<std::string> Get(std::string_view key) override { return inner_.Get(key); }
    engine::StoreRead Read(std::string_view key) override { return inner_.Read(key); }
    bool Set(std::string_view key, std::string_view value) override {
        // Saying true keeps the outbox from noticing the cut: it goes on as if all were stored,
        // and only the next reader of the disk sees the loss.
        if (left_ <= 0)
            return true;  // the process is gone: nothing more reaches the disk
        --left_;
        return inner_.Set(key, value);
    }

private:
    engine::KeyValueStore& inner_;
    int left_;
};

// Reads the seq numbers back out of a batch's body under the strict line rules, so a malformed
// line fails the test too. Each line must end in a newline, since the step to the next line is
// counted from its position.
std::vector<std::int64_t> SeqsOf(const OutboxBatch& batch) {
    std::vector<std::int64_t> seqs;
    std::string_view rest = batch.body;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string why;
        const auto line =
            publisher::ReadProgressionLine(rest.substr(0, end), publisher::LineRules::Strict, why);
        EXPECT_TRUE(line) << why;
        if (line)
            seqs.push_back(*line->seq);
        rest.remove_prefix(end + 1);
    }
    return seqs;
}

// The limits of 1000 lines and 1 MiB are far above what the tests using it report, so one batch
// holds all that waits. No batch gives an empty list.
std::vector<std::int64_t> Waiting(Outbox& outbox) {
    OutboxBatch batch;
    if (!outbox.NextBatch(1000, 1 << 20, batch))
        return {};
    return SeqsOf(batch);
}

TEST(OutboxTest, AKillAtAnyWriteLosesNoReportWhoseLineWasWritten) {
    // Three reports and an acknowledgement of the first: the writes are the
    // player id, the opening state, then per report the line and the state, and
    // the acknowledgement's state. Cut after every one of them.
    for (int cut = 0; cut <= 9; ++cut) {
        testing_support::TempDir dir;
        std::string error;
        auto disk = engine::SqliteStore::Open(dir.File("save.db"), error);
        ASSERT_TRUE(disk) << error;
        int linesWritten = 0;
        {
            // The block ends the first outbox before the disk is opened again, as the end of the
            // process would; the second one can know only what was written.
            CutStore store(*disk, cut);
            Outbox outbox(store, {}, Bits);
            for (int i = 0; i < 3; ++i) {
                outbox.Report(ProgressionStatus::Start, "Level_" + std::to_string(i), 0);
                // The line of report i is write number 3 + 2i, so 3, 5 and 7. A cut after 5 has
                // stored the lines of reports 0 and 1 but not the state that follows the second;
                // that line must still be found.
                linesWritten += cut >= 3 + 2 * i ? 1 : 0;
            }
            outbox.Acknowledge(0);
        }
        // Different bits here make the check of the player id mean something: an outbox that made
        // a new id instead of reading the stored one would not get the expected digits.
        Outbox reopened(*disk, {}, [] { return 42ULL; });
        std::vector<std::int64_t> expected;
        const bool acknowledged = cut >= 9;
        for (int seq = acknowledged ? 1 : 0; seq < linesWritten; ++seq)
            expected.push_back(seq);
        EXPECT_EQ(Waiting(reopened), expected) << "cut after " << cut << " writes";
        // The next number follows the last line written, even if its state was cut off. Otherwise
        // a new report would reuse a number, and the warehouse would take it for a copy of the old
        // one.
        EXPECT_EQ(reopened.NextSeq(), linesWritten) << "cut after " << cut;
        EXPECT_EQ(reopened.Dropped(), 0) << "cut after " << cut;
        // With a cut at 0 not even the player id was stored, so the reopened outbox makes its own
        // from the other bits.
        if (cut >= 1) {
            EXPECT_EQ(reopened.Player(), "0123456789abcdef0123456789abcdef") << "cut " << cut;
        }
    }
}

TEST(OutboxTest, AFullOutboxDropsTheOldestAndCountsThem) {
    engine::MemoryStore store;
    {
        // Room for three lines and five reports, numbered 0 to 4: reports 0 and 1 make way for 3
        // and 4, which leaves 2, 3, 4 and a dropped count of 2.
        Outbox outbox(store, {3}, Bits);
        for (int i = 0; i < 5; ++i)
            outbox.Report(ProgressionStatus::Fail, "Level_" + std::to_string(i), 0);
        EXPECT_EQ(Waiting(outbox), (std::vector<std::int64_t>{2, 3, 4}));
        EXPECT_EQ(outbox.Dropped(), 2);
    }
    // Both the lines left and the count must come back from the store, as the count is still to be
    // reported after a restart.
    Outbox reopened(store, {3}, Bits);
    EXPECT_EQ(Waiting(reopened), (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(reopened.Dropped(), 2);
    // Five lines were written but only three entries remain, so later lines reuse the keys of
    // dropped ones and the store does not grow.
    EXPECT_EQ(store.Entries().size(), 2u + 3u);  // player, state and a ring of three lines
}

TEST(OutboxTest, AStoreThatCannotBeReadIsNeverWritten) {
    // Get answers as if the key were absent, while Read says that reading failed. An outbox that
    // went by Get would take the store for a new one and write over a player's id and lines; the
    // count of writes shows whether it did.
    class Refusing final : public engine::KeyValueStore {
    public:
        std::optional<std::string> Get(std::string_view) override { return std::nullopt; }
        bool Set(std::string_view, std::string_view) override {
            ++writes;
            return true;
        }
        engine::StoreRead Read(std::string_view) override {
            return {engine::StoreRead::Status::Failed, {}, "busy"};
        }
        int writes = 0;
    } store;
    Outbox outbox(store, {}, Bits);
    outbox.Report(ProgressionStatus::Start, "Level_0", 0);
    EXPECT_FALSE(outbox.Durable());
    EXPECT_EQ(store.writes, 0);
    // The report is kept in memory all the same and can still be sent; Durable being false says
    // that it would not survive a restart.
    EXPECT_EQ(Waiting(outbox), (std::vector<std::int64_t>{0}));
}

// A transport whose answers the test gives.
class ScriptedTransport final : public publisher::OutboxTransport {
public:
    // Requests are only recorded. Nothing is answered until the test puts an answer in the queue,
    // and an empty queue looks to the sender like a request still under way.
    void Post(publisher::OutboxRequest request) override { posted->push_back(std::move(request)); }
    std::optional<publisher::OutboxAnswer> Poll() override {
        if (answers->empty())
            return std::nullopt;
        publisher::OutboxAnswer answer = answers->front();
        answers->pop_front();
        return answer;
    }
    // Shared pointers because the sender takes ownership of the transport: a test copies them
    // before the move and can go on reading requests and adding answers.
    std::shared_ptr<std::vector<publisher::OutboxRequest>> posted =
        std::make_shared<std::vector<publisher::OutboxRequest>>();
    std::shared_ptr<std::deque<publisher::OutboxAnswer>> answers =
        std::make_shared<std::deque<publisher::OutboxAnswer>>();
};

TEST(OutboxSenderTest, OnlyAnAcknowledgedBatchIsDeleted) {
    struct Case {
        publisher::OutboxAnswer answer;
        bool deleted;
        double soonestRetry, latestRetry;  // seconds after the answer
    };
    // The number after the status is the wait the server asks for, in seconds. For 429 its 7 is
    // longer than the first back-off of 0.5 to 1 second and is used as it is; for 503 its 0.2 is
    // shorter, so the back-off holds. Status 0 stands for no answer at all.
    const Case cases[] = {
        {{200, 0, "{\"accepted\":2}"}, true, 0.0, 0.0},
        {{400, 0, "line 1: field 'status'"}, false, 0.5, 1.0},
        {{403, 0, "the ingest key is not this collector's"}, false, 0.5, 1.0},
        {{413, 0, "too large"}, false, 0.5, 1.0},
        {{429, 7, "too many"}, false, 7.0, 7.0},
        {{503, 0.2, "behind"}, false, 0.5, 1.0},
        {{0, 0, "Couldn't connect to server"}, false, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        engine::MemoryStore store;
        Outbox outbox(store, {}, Bits);
        outbox.Report(ProgressionStatus::Start, "Level_0", 0);
        outbox.Report(ProgressionStatus::Fail, "Level_0", 0);
        auto transport = std::make_unique<ScriptedTransport>();
        auto posted = transport->posted;
        auto answers = transport->answers;
        publisher::OutboxSender sender(outbox, std::move(transport), {"http://c/v1/events", "k"},
                                       1);
        sender.Pump(10.0);
        ASSERT_EQ(posted->size(), 1u);
        EXPECT_EQ((*posted)[0].key, "k");
        // The 45 characters before it are the 11 of {"player":", the 32 digits of the id, the
        // closing quote and the comma, so seq comes right after the player and the batch begins
        // with the oldest line.
        EXPECT_EQ((*posted)[0].body.find("\"seq\":0"), 12u + 32u + 1u) << (*posted)[0].body;
        sender.Pump(10.5);  // no answer yet: nothing more is sent
        EXPECT_EQ(posted->size(), 1u);
        answers->push_back(c.answer);
        // Pump is what picks up the answer, so the wait is counted from the time given here, 11.0.
        sender.Pump(11.0);
        EXPECT_EQ(outbox.Waiting(), c.deleted ? 0 : 2) << c.answer.status;
        EXPECT_GE(sender.WaitBefore(11.0), c.soonestRetry) << c.answer.status;
        EXPECT_LE(sender.WaitBefore(11.0), c.latestRetry) << c.answer.status;
        if (!c.deleted) {
            // The wait is picked within a range, so the clock goes just past its longest value; by
            // then the retry is due whichever was picked.
            sender.Pump(11.0 + c.latestRetry + 0.01);
            ASSERT_EQ(posted->size(), 2u) << c.answer.status;
            EXPECT_EQ((*posted)[1].body, (*posted)[0].body) << "the same lines again";
        }
    }
}

TEST(OutboxSenderTest, BackOffDoublesToAMinuteAndBatchesHalveAfterTooLarge) {
    engine::MemoryStore store;
    Outbox outbox(store, {}, Bits);
    // More than the 500 lines one batch takes, so the size of a batch is set by the sender's limit
    // and not by what waits.
    for (int i = 0; i < 600; ++i)
        outbox.Report(ProgressionStatus::Start, "Level_" + std::to_string(i), 0);
    auto transport = std::make_unique<ScriptedTransport>();
    auto posted = transport->posted;
    auto answers = transport->answers;
    publisher::OutboxSender sender(outbox, std::move(transport), {"http://c", ""}, 7);
    double now = 0.0;
    std::vector<double> waits;
    // The first Pump sends and the second takes the failure at the same moment. Moving now by
    // exactly the wait makes the next round's send due at once, so each round is one failure.
    for (int failure = 1; failure <= 9; ++failure) {
        sender.Pump(now);
        answers->push_back({0, 0, "down"});
        sender.Pump(now);
        waits.push_back(sender.WaitBefore(now));
        now += waits.back();
    }
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // The longest wait is 1, 2, 4, 8, 16 and 32 seconds for the first six failures; the
        // seventh would be 64 and is held at 60. The wait lies between half of that and all of it,
        // so the fourth failure waits 4 to 8 seconds.
        const double longest = std::min(60.0, static_cast<double>(1 << i));
        EXPECT_GE(waits[i], longest / 2) << "failure " << i + 1;
        EXPECT_LE(waits[i], longest) << "failure " << i + 1;
    }
    // The last wait is over, so this sends again, and the batch is still 500 lines: failures
    // without an answer lengthen the wait but do not shrink the batch.
    sender.Pump(now);
    EXPECT_EQ(SeqsOf({posted->back().body, 0, 0}).size(), 500u);
    // After 413 the same batch could never get through, so the sender halves it, from 500 lines to
    // 250, and sends the smaller one after the usual wait.
    answers->push_back({413, 0, "too large"});
    sender.Pump(now);
    now += sender.WaitBefore(now);
    sender.Pump(now);
    EXPECT_EQ(SeqsOf({posted->back().body, 0, 0}).size(), 250u);
    answers->push_back({200, 0, "{}"});
    sender.Pump(now);
    // Only the 250 acknowledged lines are gone, 600 - 250 = 350, though 500 of them had been sent
    // before. One success also sets the count of failures back to 0, so the next failure starts
    // from the shortest wait.
    EXPECT_EQ(outbox.Waiting(), 350);
    EXPECT_EQ(sender.Failures(), 0);
}

}  // namespace
