// The collector's answers to batches it refuses (the key, the sizes, each
// line's fields, the player's rate) before anything reaches the warehouse, and
// the shard each player's rows go to.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "services/collector/Collector.h"

namespace {

using services::Answer;

// Exactly 32 lowercase hex digits, the form the collector asks of a player id, so that the lines
// built from it fail only for what a case changes.
const std::string kPlayer = "00112233445566778899aabbccddeeff";

// Builds one line without its newline. With the default rest it is a good line; a case passes its
// own rest to spoil a single field while player and seq stay right.
std::string Line(
    int seq, const std::string& rest = R"("status":"Start","progression":"Level_3","score":0)") {
    return R"({"player":")" + kPlayer + R"(","seq":)" + std::to_string(seq) + "," + rest + "}";
}

// The limits are small so that short inputs can pass each one, and they do not overlap: a good
// line is about 105 bytes, so ten of them stay far below 4096. A rate of 0 means no limit, which
// lets a test send many batches as one player.
std::unique_ptr<services::Collector> MakeCollector(double rate = 0.0) {
    services::CollectorSettings settings;
    settings.key = "the-key";
    settings.ratePerSecond = rate;
    settings.rateBurst = 2;
    settings.limits.maxBodyBytes = 4096;
    settings.limits.maxLines = 10;
    settings.limits.maxLineBytes = 256;
    settings.writer.shards = {"http://127.0.0.1:9"};  // never reached by a refused batch
    std::string error;
    auto collector = services::Collector::Create(settings, error);
    EXPECT_TRUE(collector) << error;
    return collector;
}

TEST(CollectorTest, EachBadLineIsRefusedNamingItsLineAndField) {
    // message is the beginning of the expected answer, not all of it, so some cases stop before
    // the part that may change, such as the greatest number of digits in a level.
    struct Case {
        std::string second;  // the batch's second line, after a good one
        const char* message;
    };
    // Each case breaks one rule, and a few sit right at an edge: 2147483648 is one more than a
    // signed 32-bit number holds. The last line is both too long and has an unknown field "pad";
    // the expected message shows that the length is checked first.
    const Case cases[] = {
        {"not json", "line 2: expected a JSON object"},
        {Line(1, R"("status":"Undefined","progression":"Level_3","score":0)"),
         "line 2: field 'status': expected \"Start\", \"Complete\" or \"Fail\""},
        {Line(1, R"("status":"Start","progression":"Tutorial","score":0)"),
         "line 2: field 'progression': expected \"Level_\" and a level number"},
        {Line(1, R"("status":"Start","progression":"Level_03","score":0)"),
         "line 2: field 'progression': expected a level number without leading zeros"},
        {Line(1, R"("status":"Start","progression":"Level_99999999999999999999","score":0)"),
         "line 2: field 'progression': expected a level number of at most"},
        {Line(1, R"("status":"Start","progression":"Level_3")"),
         "line 2: field 'score': expected a whole number within 32 bits"},
        {Line(1, R"("status":"Start","progression":"Level_3","score":2147483648)"),
         "line 2: field 'score': expected a whole number within 32 bits"},
        {Line(-1), "line 2: field 'seq': expected a whole number of 0 or more"},
        {R"({"seq":1,"status":"Start","progression":"Level_3","score":0})",
         "line 2: field 'player': expected the player's id, 32 lowercase hex digits"},
        {R"({"player":"00112233445566778899AABBCCDDEEFF","seq":1,"status":"Start","progression":"Level_3","score":0})",
         "line 2: field 'player': expected the player's id"},
        {R"({"player":"ffffffffffffffffffffffffffffffff","seq":1,"status":"Start","progression":"Level_3","score":0})",
         "line 2: field 'player': every line of a batch must name the player of the first"},
        {Line(1, R"("status":"Start","progression":"Level_3","score":0,"status":"Fail")"),
         "line 2: field 'status': given twice"},
        {Line(1, R"("status":"Start","progression":"Level_3","score":0,"device":"x")"),
         "line 2: field 'device': not a member of a progression line"},
        {Line(1, R"("status":"Start","progression":"Level_3","score":0,"pad":")" +
                     std::string(300, 'x') + "\""),
         "line 2: longer than 256 bytes"},
    };
    auto collector = MakeCollector();
    const std::string key = "the-key";
    for (const Case& c : cases) {
        // The good first line fixes the batch's player, which the case with the "ffff..." id
        // needs, and makes the bad line number 2, so a wrong line count would show.
        const Answer answer =
            collector->HandleBatch(&key, nullptr, Line(0) + "\n" + c.second + "\n", 0.0);
        EXPECT_EQ(answer.status, 400) << c.second;
        // rfind with position 0 can match only at the start, so this asks whether the body begins
        // with the message.
        EXPECT_EQ(answer.body.rfind(c.message, 0), 0u) << c.second << "\n" << answer.body;
    }
}

TEST(CollectorTest, TheKeyAndTheSizesComeFirst) {
    auto collector = MakeCollector();
    const std::string good = "the-key";
    // This key has the right length and differs in its last letter, and the next one begins with
    // the whole right key. A comparison of the lengths alone, or of a prefix alone, would let one
    // of them in.
    const std::string wrong = "the-kez";
    const std::string longer = "the-key-and-more";
    const std::string dropped = "-3";
    std::string tooManyLines;
    // Eleven lines are one over the limit of ten, yet only about 1150 bytes, so the number of
    // lines is what refuses the batch and not its size.
    for (int i = 0; i < 11; ++i)
        tooManyLines += Line(i) + "\n";
    struct Case {
        const std::string* key;
        const std::string* dropped;
        std::string body;
        int status;
        const char* message;
    };
    // Where a case breaks two rules, the expected status tells which is checked first. A wrong key
    // with 5000 bytes gives 403, so the key comes before the size; 5000 newlines hold no line at
    // all but give 413, so the size comes before the search for lines.
    const Case cases[] = {
        {nullptr, nullptr, Line(0), 401, "the ingest key is missing"},
        {&wrong, nullptr, Line(0), 403, "the ingest key is not this collector's"},
        {&longer, nullptr, Line(0), 403, "the ingest key is not this collector's"},
        {&wrong, nullptr, std::string(5000, 'x'), 403, "the ingest key"},  // before the size
        {&good, nullptr, std::string(5000, '\n'), 413, "the batch is 5000 bytes; at most 4096"},
        {&good, nullptr, tooManyLines, 413, "the batch has more than 10 lines"},
        {&good, nullptr, "\n\n", 400, "the batch has no lines"},
        {&good, &dropped, Line(0), 400, "header X-Outbox-Dropped: expected a whole number"},
    };
    for (const Case& c : cases) {
        const Answer answer = collector->HandleBatch(c.key, c.dropped, c.body, 0.0);
        EXPECT_EQ(answer.status, c.status) << c.message;
        EXPECT_EQ(answer.body.rfind(c.message, 0), 0u) << answer.body;
        EXPECT_EQ(answer.body.find("the-key"), std::string::npos) << "the key is never echoed";
    }
}

TEST(CollectorTest, APlayerPastItsRateWaitsForItsNextToken) {
    // Two requests at once (the burst), then one a second; a request turned
    // away for its rate is answered before the warehouse is asked.
    auto collector = MakeCollector(1.0);
    // The last argument of HandleBatch is the time in seconds, so the test moves the clock by hand
    // and needs no sleeping.
    const std::string key = "the-key";
    // The warehouse at port 9 does not answer: a request let through ends in 503.
    EXPECT_EQ(collector->HandleBatch(&key, nullptr, Line(0), 0.0).status, 503);
    // The second request at time 0 takes the last of the two tokens of the burst.
    EXPECT_EQ(collector->HandleBatch(&key, nullptr, Line(0), 0.0).status, 503);
    // A quarter of a second at one token a second brings back 0.25 of a token. The request needs a
    // whole one, so 0.75 is missing, which takes 0.75 seconds.
    const Answer third = collector->HandleBatch(&key, nullptr, Line(0), 0.25);
    EXPECT_EQ(third.status, 429);
    EXPECT_DOUBLE_EQ(third.retryAfter, 0.75);
    // At 1.0 the token is whole again, 0.25 + 0.75. That holds only if the refused request took
    // nothing from the player's tokens.
    EXPECT_EQ(collector->HandleBatch(&key, nullptr, Line(0), 1.0).status, 503);
}

TEST(CollectorTest, EachPlayerKeepsToOneShardAndPlayersSpreadOverAll) {
    int perShard[2] = {0, 0};
    for (int i = 0; i < 1000; ++i) {
        // The product wraps at 32 bits, and as the multiplier is odd, the 1000 values of i give
        // 1000 different ids. Zeros in front fill them up to 32 digits.
        const std::string player = fmt::format("{:032x}", i * 2654435761u);
        const std::size_t shard = services::ShardOf(player, 2);
        EXPECT_EQ(shard, services::ShardOf(player, 2));
        ++perShard[shard];
    }
    // An even split would be 500 each; 400 leaves room for an uneven hash. The ids are the same in
    // every run, so this cannot fail by chance.
    EXPECT_GT(perShard[0], 400);
    EXPECT_GT(perShard[1], 400);
}

}  // namespace
