// The funnel query on both engines it is written for: the embedded SQLite and
// ClickHouse (two shards from scripts/warehouse.sh, read through the
// Distributed table), on the same lines: retries, stops, a skipped level,
// levels past 32 bits and a line that reached the warehouse twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "services/collector/WarehouseWriter.h"
#include "services/warehouse/ClickHouseHttp.h"
#include "tests/support/Process.h"
#include "tools/funnel/LevelFunnel.h"
#include "tools/funnel/WarehouseFunnel.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// The fixed path is tried first because /usr/sbin is often not in an ordinary user's PATH, where
// "command -v" would miss the server.
bool HaveClickHouse() {
    return std::filesystem::exists("/usr/sbin/clickhouse-server") ||
           RunProcess("command -v clickhouse-server").exitCode == 0;
}

// Two shards in a folder of their own, stopped at the end of the scope.
class Warehouse {
public:
    // The script leaves the shards' addresses in the file "shards", one on each line. ASSERT
    // cannot be used in a constructor because it returns a value, so a failed start is only
    // recorded here; the test must check the size of urls before using them.
    Warehouse() {
        const auto run = RunProcess(std::string(RUNNER_SOURCE_DIR) +
                                    "/scripts/warehouse.sh start " + dir_.Path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        std::istringstream shards(dir_.Read("shards"));
        for (std::string url; std::getline(shards, url);)
            urls.push_back(url);
    }
    // The destructor's body runs before the members are destroyed, so the folder is still there
    // while the script stops the servers that use it.
    ~Warehouse() {
        RunProcess(std::string(RUNNER_SOURCE_DIR) + "/scripts/warehouse.sh stop " + dir_.Path());
    }
    std::vector<std::string> urls;

private:
    TempDir dir_;
};

struct Event {
    std::string player;
    int seq;
    const char* status;
    long long level;
};

// One tab-separated row for each event, its columns in the order the INSERT below lists them.
// Player a's first event becomes the id, 0, Start, Level_0, 0 and a score of 0; the level is there
// twice, as text and as a number.
std::string Rows(const std::vector<Event>& events) {
    std::string rows;
    for (const Event& e : events)
        rows += fmt::format("{}\t{}\t{}\tLevel_{}\t{}\t0\n", e.player, e.seq, e.status, e.level,
                            e.level);
    return rows;
}

TEST(FunnelEnginesTest, TheQueryGivesTheSameRowsOnSqliteAndClickHouse) {
    if (!HaveClickHouse())
        GTEST_SKIP() << "clickhouse-server is not installed (scripts/setup.sh warehouse)";
    std::vector<Event> events;
    // Numbers each player's lines from 0, so player and seq together name one line, which is what
    // tells a repeated line from a real retry.
    auto play = [&](const std::string& player,
                    std::vector<std::pair<const char*, long long>> lines) {
        int seq = 0;
        for (const auto& [status, level] : lines)
            events.push_back({player, seq++, status, level});
    };
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c'), d(32, 'd');
    // Player a fails level 1 once and retries it, so level 1 has two real starts from one player.
    play(a, {{"Start", 0},
             {"Complete", 0},
             {"Start", 1},
             {"Fail", 1},
             {"Start", 1},
             {"Complete", 1},
             {"Start", 2},
             {"Complete", 2}});
    // Player b stops inside level 1: started, neither failed nor completed.
    play(b, {{"Start", 0}, {"Complete", 0}, {"Start", 1}});
    // Player c never plays levels 0 and 1 and jumps from 2 to 4294967296, which is 2 to the power
    // 32: cut to 32 bits it would become 0 and be mixed up with the first level.
    play(c, {{"Start", 2}, {"Fail", 2}, {"Start", 4294967296}, {"Complete", 4294967296}});
    // Player d tries level 0 twice and never completes it, so starts and players differ there.
    play(d, {{"Start", 0}, {"Fail", 0}, {"Start", 0}, {"Fail", 0}});
    std::vector<Event> sentTwice = events;
    // events[2] is player a's first start of level 1, with seq 2. The copy has the same player and
    // seq, so both engines must count it once.
    sentTwice.push_back(events[2]);  // a batch of player a's acknowledged too late

    Warehouse warehouse;
    ASSERT_EQ(warehouse.urls.size(), 2u);
    std::vector<std::vector<Event>> perShard(2);
    // Rows are shared out with the collector's own ShardOf, so both copies of the repeated line
    // land in the same shard, as they would in use.
    for (const Event& e : sentTwice)
        perShard[services::ShardOf(e.player, 2)].push_back(e);
    for (std::size_t shard = 0; shard < 2; ++shard) {
        std::string error;
        auto http = services::ClickHouseHttp::Connect(warehouse.urls[shard], error);
        ASSERT_TRUE(http) << error;
        std::string answer;
        ASSERT_TRUE(
            http->Run("INSERT INTO ember.progression_events_local "
                      "(player, seq, status, progression, level_number, score) "
                      "FORMAT TabSeparated",
                      Rows(perShard[shard]), answer, error))
            << error;
    }
    std::vector<tools::FunnelRow> fromCluster;
    std::string error;
    // Only the second server is asked; the rows stored on the first reach the answer through the
    // Distributed table.
    ASSERT_TRUE(tools::FunnelFromClickHouse(warehouse.urls[1], fromCluster, error)) << error;

    std::string lines;
    // SQLite gets the same events, the repeated one included, as JSON lines and not as table rows.
    for (const Event& e : sentTwice)
        lines += fmt::format(R"({{"player":"{}","seq":{},"status":"{}","progression":"Level_{}"}})",
                             e.player, e.seq, e.status, e.level) +
                 "\n";
    auto db = tools::FunnelDatabase::Open(error);
    ASSERT_TRUE(db) << error;
    std::vector<std::string> problems;
    ASSERT_TRUE(db->AddLines(lines, "all.jsonl", "-", problems));
    std::vector<tools::FunnelRow> fromSqlite;
    ASSERT_TRUE(db->Funnel(fromSqlite, error)) << error;

    EXPECT_EQ(tools::FormatFunnelTable(fromCluster), tools::FormatFunnelTable(fromSqlite));
    // The four rows are the levels anyone touched: 0, 1, 2 and 4294967296, in that order.
    ASSERT_EQ(fromCluster.size(), 4u);
    EXPECT_EQ(fromCluster[0].starts, 4);  // level 0: a, b, d twice
    EXPECT_EQ(fromCluster[1].starts, 3);  // level 1: a twice (its copy not counted), b
    EXPECT_EQ(fromCluster[3].level, 4294967296LL);
    // The comparison of the tables above does not stop the test when it fails, so the loop keeps
    // within the shorter of the two results.
    for (std::size_t i = 0; i < fromCluster.size() && i < fromSqlite.size(); ++i) {
        EXPECT_DOUBLE_EQ(fromCluster[i].wentOn, fromSqlite[i].wentOn) << "row " << i;
        EXPECT_EQ(fromCluster[i].attemptsPerCompletion, fromSqlite[i].attemptsPerCompletion);
    }
}

TEST(FunnelEnginesTest, AnAnswerThatIsNotTheFunnelsIsNamed) {
    std::vector<tools::FunnelRow> rows;
    std::string error;
    // Each row has seven tab-separated fields. The second row ends in \N, ClickHouse's way to
    // write NULL in this format, and must give an empty attemptsPerCompletion: with no completions
    // there is nothing to divide by.
    EXPECT_TRUE(
        tools::ParseFunnelRows("0\t2\t1\t1\t2\t0.5\t2\n3\t1\t0\t0\t1\t0\t\\N\n", rows, error));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1].attemptsPerCompletion);
    // Three fields where seven are due: the error must give the line's number and repeat its text,
    // so that a wrong answer from a server can be recognised.
    EXPECT_FALSE(tools::ParseFunnelRows("0\t2\t1\n", rows, error));
    EXPECT_EQ(error, "answer line 1: expected seven numbers, got '0\t2\t1'");
}

}  // namespace
