/*
 * Checks the saved player record: how it is loaded on first use, what becomes of text that cannot
 * be used, and what each change writes and announces. PlayerStatistics is used through static
 * calls, so the fixture gives each test its own context and makes an in-memory store the current
 * storage. The first call loads the record from that store and writes it back; Unload forgets it,
 * so that the next call loads again, which is how a test plays several runs. Results are read from
 * the accessors, the store's history, the captured log and the two events.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/RecordJson.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/OwnContext.h"

namespace {

using TELO::PlayerStats::PlayerStatistics;

// Remembers every value written under each key, in order; while `readFault` is
// set, every read fails with it (a database held by another program).
class HistoryStore final : public engine::KeyValueStore {
public:
    std::optional<std::string> Get(std::string_view key) override {
        const auto it = values.find(std::string(key));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    // Keeps the latest value and appends it to the key's history. Tests put stored records
    // straight into values, so the history holds only what the code under test wrote.
    bool Set(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
        history[std::string(key)].emplace_back(value);
        return true;
    }
    // A failure is reported with its own status, apart from a key that does not exist. The two
    // must be told apart: a missing record starts a new game, a failed read does not.
    engine::StoreRead Read(std::string_view key) override {
        if (!readFault.empty())
            return {engine::StoreRead::Status::Failed, {}, readFault};
        return KeyValueStore::Read(key);
    }
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> history;
    std::string readFault;
};

// The canonical text of a fresh record. Saves are compared as text, so member order and spacing
// count, and a new member would have to be added here and in the other expected records.
constexpr const char* kFresh = R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})";

class PlayerStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Storage::SetCurrent(&store); }
    // Indexing creates the key's history when there is none, so a test that expects no write at
    // all looks at store.history itself.
    std::vector<std::string>& Saves() { return store.history["PlayerData"]; }

    testing_support::OwnContext own;  // a run of the test's own
    HistoryStore store;
    engine::ScopedLogCapture log;
};

TEST_F(PlayerStatisticsTest, FirstUseWithoutAnEntryStartsANewGameAndSavesTheFreshRecordAtOnce) {
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_TRUE(log.sink.Contains("[info] NEW GAME STARTED"));
    EXPECT_EQ(Saves(), (std::vector<std::string>{kFresh}));
    // A second accessor finds the record loaded and must not start another new game.
    PlayerStatistics::Keys();
    EXPECT_EQ(log.sink.Count("[info] NEW GAME STARTED"), 1u) << "initialisation runs once";
}

TEST_F(PlayerStatisticsTest, StoredRecordsLoadMemberByMemberAndAreWrittenBackInCanonicalForm) {
    struct Case {
        const char* stored;
        int level;
        int keys;
        const char* writtenBack;
    };
    for (const Case c : {
             // The first record lacks "keys", which is filled in with 0. The second has another
             // order, extra spaces and an unknown member; the order and spacing are normalised and
             // "bonus" is dropped when it is written back.
             Case{R"({"level":4,"totalStars":1,"money":2,"lastEarned":3})", 4, 0,
                  R"({"level":4,"totalStars":1,"money":2,"lastEarned":3,"keys":0})"},
             Case{R"({ "keys": 2, "level": 7, "bonus": 9 })", 7, 2,
                  R"({"level":7,"totalStars":0,"money":0,"lastEarned":0,"keys":2})"},
         }) {
        store.values["PlayerData"] = c.stored;
        store.history.clear();
        // Comes after the new text is in place, so that the next accessor loads it. Unload itself
        // writes nothing, or the single expected save below would not match.
        PlayerStatistics::Unload();
        EXPECT_EQ(PlayerStatistics::Level(), c.level);
        EXPECT_EQ(PlayerStatistics::Keys(), c.keys);
        EXPECT_EQ(Saves(), (std::vector<std::string>{c.writtenBack}));
    }
    EXPECT_FALSE(log.sink.Contains("[info] NEW GAME STARTED"));
}

TEST_F(PlayerStatisticsTest, AnEmptyStoredStringMeansNoRecord) {
    store.values["PlayerData"] = "";
    EXPECT_EQ(PlayerStatistics::Money(), 0);
    EXPECT_TRUE(log.sink.Contains("[info] NEW GAME STARTED"));
}

TEST_F(PlayerStatisticsTest, UnreadableTextIsKeptUnderAnotherKeyAndAFreshRecordIsUsed) {
    // The last holds a NUL byte: the whole text is unreadable and kept whole.
    for (const std::string& bad :
         {std::string("{\"level\":"), std::string(R"({"level":"three"})"),
          std::string(R"({"level":99999999999})"), std::string("{\"level\":3}\0junk", 16)}) {
        store.values.clear();
        store.values["PlayerData"] = bad;
        // Takes the first free name, so the copy has to go under number 2.
        store.values["PlayerData.unreadable.1"] = "an older copy";
        PlayerStatistics::Unload();
        EXPECT_EQ(PlayerStatistics::Level(), 0) << bad;
        EXPECT_EQ(store.values["PlayerData.unreadable.1"], "an older copy") << "older copies stay";
        EXPECT_EQ(store.values["PlayerData.unreadable.2"], bad) << "nothing is lost";
        EXPECT_EQ(store.values["PlayerData"], kFresh);
    }
    ASSERT_FALSE(log.sink.entries.empty());
    // The first entry comes from the first text's load. It has to name both the key that was read
    // and the key that holds the copy.
    const engine::LogEntry& error = log.sink.entries.front();
    EXPECT_EQ(error.level, engine::LogLevel::Error);
    EXPECT_NE(error.text.find("\"PlayerData\""), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("\"PlayerData.unreadable.2\""), std::string::npos) << error.text;
}

TEST_F(PlayerStatisticsTest, RecordsWithNoneOfTheMembersAreKeptAsideAndStartANewGame) {
    // Both are valid JSON objects, but neither has a known member: names are case-sensitive, so
    // "Level" is not "level".
    for (const char* stored : {"{}", R"({"bonus":9,"Level":4})"}) {
        store.values.clear();
        store.values["PlayerData"] = stored;
        PlayerStatistics::Unload();
        EXPECT_EQ(PlayerStatistics::Level(), 0) << stored;
        EXPECT_EQ(store.values["PlayerData.unreadable.1"], stored);
        EXPECT_EQ(store.values["PlayerData"], kFresh);
    }
    EXPECT_EQ(log.sink.Count("[info] NEW GAME STARTED"), 2u);
}

TEST_F(PlayerStatisticsTest, MembersOutOfRangeAreReportedKeptAsideAndTakeTheirFreshValues) {
    struct Case {
        const char* stored;
        const char* readAs;
        const char* member;
    };
    // A member out of range loses only its own value: in the first row level falls back to 0 while
    // keys stays 2. In the fourth, money and totalStars are both out of range and both become 0,
    // yet the load still logs a single error.
    for (const Case c : {
             Case{R"({"level":2147483647,"keys":2})",
                  R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":2})", "'level'"},
             Case{R"({"level":-3,"money":7})",
                  R"({"level":0,"totalStars":0,"money":7,"lastEarned":0,"keys":0})", "'level'"},
             Case{R"({"level":5,"keys":4})",
                  R"({"level":5,"totalStars":0,"money":0,"lastEarned":0,"keys":0})", "'keys'"},
             Case{R"({"level":5,"money":-20,"totalStars":1000000001})",
                  R"({"level":5,"totalStars":0,"money":0,"lastEarned":0,"keys":0})", "'money'"},
             Case{R"({"level":1,"lastEarned":-2000000000})",
                  R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})",
                  "'lastEarned'"},
         }) {
        store.values.clear();
        store.values["PlayerData"] = c.stored;
        PlayerStatistics::Unload();
        // Emptied just before the load, so that the count below covers this load alone.
        log.sink.entries.clear();
        PlayerStatistics::Level();
        EXPECT_EQ(store.values["PlayerData"], c.readAs) << c.stored;
        EXPECT_EQ(store.values["PlayerData.unreadable.1"], c.stored) << "kept aside";
        ASSERT_EQ(log.sink.entries.size(), 1u) << c.stored;
        EXPECT_EQ(log.sink.entries[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.sink.entries[0].text.find(c.member), std::string::npos)
            << log.sink.entries[0].text;
    }
}

TEST_F(PlayerStatisticsTest, AFailedReadIsNoNewGameAndNothingIsWrittenForTheRestOfTheRun) {
    store.values["PlayerData"] = R"({"level":12})";
    store.readFault = "database is locked";
    EXPECT_EQ(PlayerStatistics::Level(), 0) << "the run plays from a fresh record in memory";
    EXPECT_FALSE(log.sink.Contains("[info] NEW GAME STARTED"));
    ASSERT_EQ(log.sink.entries.size(), 1u);
    EXPECT_EQ(log.sink.entries[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.sink.entries[0].text.find("database is locked"), std::string::npos);
    store.readFault.clear();  // the other program lets go: still nothing is written this run
    // These changes act on the record in memory only; saving now would replace the stored level 12
    // with 1.
    PlayerStatistics::UpLevel();
    PlayerStatistics::AddKey();
    PlayerStatistics::AddMoney(5, {});
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_TRUE(store.history.empty());
    EXPECT_EQ(store.values["PlayerData"], R"({"level":12})");

    // Forgetting the record also ends the ban on writing: the next load reads level 12 and writes
    // it back once.
    PlayerStatistics::Unload();  // the next run
    EXPECT_EQ(PlayerStatistics::Level(), 12);
    EXPECT_EQ(Saves().size(), 1u);
}

TEST_F(PlayerStatisticsTest, ArithmeticAtTheLimitsStaysInRangeAndEverySaveReadsBack) {
    store.values["PlayerData"] =
        R"({"level":100000000,"totalStars":999999999,"money":999999990,"keys":3})";
    std::vector<int> raised;
    // The event is static and the callback refers to a local list, so the token is used to
    // unsubscribe before the test ends.
    const auto token = PlayerStatistics::MoneyUpdated.Subscribe(
        [&](int amount, engine::Vec3) { raised.push_back(amount); });
    PlayerStatistics::UpLevel();
    // A plain int sum would overflow: 999999999 + 2147483647 = 3147483646, above the int maximum
    // of 2147483647.
    PlayerStatistics::AddStars(std::numeric_limits<int>::max());
    PlayerStatistics::AddMoney(std::numeric_limits<int>::max(), {});
    EXPECT_EQ(PlayerStatistics::Level(), PlayerStatistics::kMaxLevel);
    EXPECT_EQ(PlayerStatistics::TotalStars(), PlayerStatistics::kMaxAmount);
    EXPECT_EQ(PlayerStatistics::Money(), PlayerStatistics::kMaxAmount);
    EXPECT_EQ(PlayerStatistics::LastEarned(), PlayerStatistics::kMaxAmount);
    PlayerStatistics::AddStars(std::numeric_limits<int>::min());
    PlayerStatistics::AddMoney(std::numeric_limits<int>::min(), {});
    EXPECT_EQ(PlayerStatistics::TotalStars(), 0);
    EXPECT_EQ(PlayerStatistics::Money(), 0) << "a balance never stays negative";
    // The last earned amount may be negative, unlike the balance, but is held to the same limit on
    // the other side.
    EXPECT_EQ(PlayerStatistics::LastEarned(), -PlayerStatistics::kMaxAmount);
    // Removing an amount adds its negation, and the lowest int has no positive counterpart:
    // 2147483648 does not fit. It becomes 2147483647, which then lifts the balance from 0 to its
    // limit.
    PlayerStatistics::RemoveMoney(std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerStatistics::Money(), PlayerStatistics::kMaxAmount);
    EXPECT_EQ(raised.back(), std::numeric_limits<int>::max()) << "the negated amount saturates";
    PlayerStatistics::MoneyUpdated.Unsubscribe(token);

    // Covers every save of the test, those written between two steps of one change included.
    for (const std::string& saved : Saves()) {
        PlayerStatistics::Data record;
        std::string problem;
        EXPECT_TRUE(engine::RecordFromJson(saved, record, problem)) << saved;
        EXPECT_EQ(problem, "") << saved;
    }
    EXPECT_EQ(log.sink.Count("[info] NEW GAME STARTED"), 0u);
}

TEST_F(PlayerStatisticsTest, KeysStopAtThreeAndNeverGoBelowZero) {
    std::vector<int> raised;
    const auto token = PlayerStatistics::KeyUpdated.Subscribe([&](int k) { raised.push_back(k); });
    for (int i = 0; i < 4; ++i)
        PlayerStatistics::AddKey();
    EXPECT_EQ(PlayerStatistics::Keys(), 3);
    // The fourth AddKey changes nothing, so it raises no event and writes no log line.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.sink.Count("[info] key++ = 3"), 1u);
    EXPECT_EQ(log.sink.Count("[info] key++ = 4"), 0u);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PlayerStatistics::RemoveKey());
    raised.clear();
    // With no key left the call answers false and raises nothing, so a caller can use the result
    // to decide whether a key was spent.
    EXPECT_FALSE(PlayerStatistics::RemoveKey());
    EXPECT_TRUE(raised.empty());
    PlayerStatistics::KeyUpdated.Unsubscribe(token);
}

TEST_F(PlayerStatisticsTest, MoneyChangesSaveEachFieldWriteAndReportTheRequestedAmount) {
    std::vector<std::pair<int, engine::Vec3>> raised;
    const auto token = PlayerStatistics::MoneyUpdated.Subscribe(
        [&](int amount, engine::Vec3 pos) { raised.emplace_back(amount, pos); });
    PlayerStatistics::AddMoney(30, {1, 2, 3});
    EXPECT_EQ(PlayerStatistics::Money(), 30);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 30);
    Saves().clear();
    PlayerStatistics::RemoveMoney(50);
    // 30 - 50 = -20 is stored first, and the correction to 0 is a second save. A run that ended
    // between them would still load 0, since a negative balance is out of range. Spending leaves
    // lastEarned at 30.
    EXPECT_EQ(Saves(), (std::vector<std::string>{
                           R"({"level":0,"totalStars":0,"money":-20,"lastEarned":30,"keys":0})",
                           R"({"level":0,"totalStars":0,"money":0,"lastEarned":30,"keys":0})"}));
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].first, 30);
    EXPECT_EQ(raised[0].second, (engine::Vec3{1, 2, 3}));
    // Listeners get the amount asked for, -50, not the 30 that was really taken.
    EXPECT_EQ(raised[1].first, -50);
    // RemoveMoney takes no position, so the event carries the origin.
    EXPECT_EQ(raised[1].second, (engine::Vec3{0, 0, 0}));
    PlayerStatistics::MoneyUpdated.Unsubscribe(token);
}

TEST_F(PlayerStatisticsTest, LevelAndStarsCountUpWithOneSaveEach) {
    // Loads the record first, because the load makes a save of its own that would otherwise count
    // as a fourth.
    PlayerStatistics::Level();
    Saves().clear();
    PlayerStatistics::UpLevel();
    PlayerStatistics::AddStars(5);
    PlayerStatistics::ResetStars();
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_EQ(Saves().size(), 3u);
    EXPECT_EQ(PlayerStatistics::TotalStars(), 0);
}

}  // namespace
