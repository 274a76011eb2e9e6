/*
 * Exercises two layers of saving: turning reflected records into JSON and back, and keeping string
 * values by key in an SQLite file. The record tests pin down which inputs are refused outright,
 * which are read in part, and the exact messages for each. The store tests put the file into
 * awkward states, such as locked, damaged, replaced by something that is not a file, or
 * unreachable, and check that Open or Read reports the state or starts afresh while keeping the
 * old contents aside. Store tests work in a TempDir of their own, so they share no files.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/storage/RecordJson.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/Process.h"

namespace {

// The member order in Reflect is the order RecordToJson writes. The defaults matter to the tests:
// a refused read is recognised by level still being 0.
struct Record {
    std::int32_t level = 0;
    std::int32_t keys = 0;
    float speed = 1.5f;
    std::string name = "x";
    void Reflect(engine::FieldVisitor& v) {
        v.Field("level", level);
        v.Field("keys", keys);
        v.Field("speed", speed);
        v.Field("name", name);
    }
};

TEST(RecordJsonTest, WritesCompactMembersInDeclarationOrder) {
    Record r;
    r.level = 12;
    // Members left at their defaults are written too, so the text holds the complete record.
    EXPECT_EQ(engine::RecordToJson(r), R"({"level":12,"keys":0,"speed":1.5,"name":"x"})");
}

TEST(RecordJsonTest, ReadsPresentMembersKeepsOthersAndRefusesWrongKinds) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t level;
        const char* error;
    };
    // An unknown member is ignored as long as a known one is present, but an object with no known
    // member is refused, so "levels" does not pass for "level". 4294967296 is 2^32, which cut to
    // 32 bits would be 0, the same as the default; the result and the message are what tell the
    // two apart. In the last case the nested "a" keys belong to different objects, so only the
    // repeated "level" counts as a duplicate, and neither of its values is taken.
    for (const Case c : {
             Case{R"({"level":5})", true, 5, ""},
             Case{R"({"level":5,"other":true})", true, 5, ""},
             Case{R"({"level":"5"})", false, 0, "member 'level' is not an integer"},
             Case{R"({"level":2.5})", false, 0, "member 'level' is not an integer"},
             Case{R"({"level":4294967296})", false, 0, "member 'level' does not fit in 32 bits"},
             Case{R"([1,2])", false, 0, "expected a JSON object, found an array of 2"},
             Case{R"({})", false, 0, "the object holds none of the record's members"},
             Case{R"({"bonus":1,"levels":3})", false, 0,
                  "the object holds none of the record's members"},
             Case{R"({"level":{"a":{"a":1}},"level":2})", false, 0,
                  "duplicate key \"level\" at line 1 in the top-level object"},
         }) {
        Record r;
        // A value other than the default, so a read that reset the whole record would be noticed.
        r.keys = 2;
        std::string error;
        EXPECT_EQ(engine::RecordFromJson(c.text, r, error), c.ok) << c.text;
        EXPECT_EQ(r.level, c.level) << c.text;
        EXPECT_EQ(r.keys, 2) << "a failed or partial read keeps the rest: " << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    Record r;
    std::string error;
    EXPECT_FALSE(engine::RecordFromJson("{not json", r, error));
    // Only part of the message is checked here, unlike the exact texts above.
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

// Both ends of a Bounds are allowed values: the tests accept keys of 3 and a speed of 10. The mode
// has no Bounds and is checked against the enumeration's values instead.
struct RangedRecord {
    std::int32_t level = 0;
    std::int32_t keys = 0;
    float speed = 1.f;
    engine::CameraRenderType mode = engine::CameraRenderType::Base;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("level", level, engine::Bounds{0, 1000});
        v.Field("keys", keys, engine::Bounds{0, 3});
        v.Field("speed", speed, engine::Bounds{0.f, 10.f});
        v.Field("mode", mode);
    }
};

TEST(RecordJsonTest, MembersOutOfRangeKeepTheRecordsValueAndAreNamedWhileTheRestIsRead) {
    struct Case {
        const char* text;
        std::int32_t level;
        std::int32_t keys;
        float speed;
        const char* problem;
    };
    // A value outside its bounds does not fail the read: RecordFromJson returns true, leaves that
    // member alone and describes it in the message, joining several with commas. 2147483647 is the
    // largest 32-bit integer, so it passes the size check and is stopped by the bounds of 0 to
    // 1000.
    for (const Case c : {
             Case{R"({"level":7,"keys":3,"speed":10})", 7, 3, 10.f, ""},
             Case{R"({"level":2147483647,"keys":2})", 0, 2, 1.f,
                  "member 'level' is 2147483647, expected 0 to 1000"},
             Case{R"({"level":-1,"keys":4,"speed":12.5})", 0, 0, 1.f,
                  "member 'level' is -1, expected 0 to 1000, member 'keys' is 4, expected 0 to 3, "
                  "member 'speed' is 12.5, expected 0 to 10"},
         }) {
        RangedRecord r;
        std::string problem;
        ASSERT_TRUE(engine::RecordFromJson(c.text, r, problem)) << c.text << ": " << problem;
        EXPECT_EQ(r.level, c.level) << c.text;
        EXPECT_EQ(r.keys, c.keys) << c.text;
        EXPECT_EQ(r.speed, c.speed) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(RecordJsonTest, AnEnumerationNumberMustNameAValue) {
    // Unlike a number outside its bounds, a number that names no enumeration value makes the whole
    // read fail.
    for (const auto& [text, ok] :
         {std::pair{R"({"mode":1})", true}, std::pair{R"({"mode":2})", false},
          std::pair{R"({"mode":-1})", false}}) {
        RangedRecord r;
        std::string error;
        EXPECT_EQ(engine::RecordFromJson(text, r, error), ok) << text;
        if (!ok) {
            EXPECT_EQ(error, "member 'mode' is not a CameraRenderType value") << text;
        }
    }
}

// A second connection to the file that holds it locked until released.
class FileHolder {
public:
    explicit FileHolder(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        // An exclusive transaction keeps other connections from reading as well as writing, except
        // in WAL mode. Whether the lock was obtained is remembered so that tests can assert it
        // before relying on it.
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileHolder() {
        Release();
        sqlite3_close(db_);
    }
    bool Locked() const { return locked_; }
    // Clearing the flag makes a second call harmless, which the destructor relies on after a test
    // has already released the lock.
    void Release() {
        if (locked_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST(SqliteStoreTest, ABusyFileIsAFailedReadNeverAMissingEntry) {
    testing_support::TempDir dir;
    const std::string file = dir.File("save.db");
    engine::SqliteStore::OpenFailure failure;
    auto store = engine::SqliteStore::Open(file, failure, 50);
    ASSERT_NE(store, nullptr) << failure.error;
    ASSERT_TRUE(store->Set("PlayerData", "progress"));

    FileHolder holder(file);
    ASSERT_TRUE(holder.Locked());
    // The key exists, so reporting it as Missing would let a caller mistake saved progress for a
    // new player's empty store. The error is SQLite's own text for a busy database.
    const engine::StoreRead read = store->Read("PlayerData");
    EXPECT_EQ(read.status, engine::StoreRead::Status::Failed);
    EXPECT_EQ(read.error, "database is locked");

    engine::SqliteStore::OpenFailure second;
    // Opening a locked file also fails, and the busy flag sets this apart from other reasons for a
    // null store.
    EXPECT_EQ(engine::SqliteStore::Open(file, second, 50), nullptr);
    EXPECT_TRUE(second.busy) << second.error;

    holder.Release();
    // The store opened before the lock recovers by itself once the lock is gone; it need not be
    // reopened.
    EXPECT_EQ(store->Read("PlayerData").value, "progress");
}

TEST(SqliteStoreTest, AFileHeldForAMomentIsWaitedFor) {
    testing_support::TempDir dir;
    const std::string file = dir.File("save.db");
    std::string error;
    auto store = engine::SqliteStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->Set("PlayerData", "progress"));

    FileHolder holder(file);
    ASSERT_TRUE(holder.Locked());
    // The lock is dropped from another thread because the read below blocks this one. The read has
    // to outlast the 100 ms hold for the test to pass.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.Release();
    });
    const engine::StoreRead read = store->Read("PlayerData");
    // Joining before the holder is destroyed keeps its flag from being used by two threads at
    // once, since its destructor calls Release too.
    release.join();
    EXPECT_EQ(read.status, engine::StoreRead::Status::Found) << read.error;
    EXPECT_EQ(read.value, "progress");
}

// The bytes of a small store file holding one value.
std::string StoreFileBytes(const testing_support::TempDir& dir) {
    const std::string file = dir.File("model.db");
    {
        // The inner scope ends the store's life before the file's bytes are read.
        std::string error;
        auto store = engine::SqliteStore::Open(file, error);
        EXPECT_NE(store, nullptr) << error;
        store->Set("PlayerData", std::string(3000, 'x'));  // spills onto more than one page
    }
    return dir.Read("model.db");
}

// SQLite creates the file if it is absent, so this yields a valid database whose tables are not
// the ones the store expects.
void WithSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(SqliteStoreTest, ADamagedFileIsKeptAsideOnceAndAFreshStoreStarts) {
    testing_support::TempDir dir;
    const std::string good = StoreFileBytes(dir);
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
    };
    // The cases go from plainly foreign to nearly right: text, a cut inside SQLite's 100-byte
    // header, a file with its header whole but half its bytes gone, and two sound databases with
    // the wrong tables. The lambdas hold the good bytes by reference, so that string must outlive
    // the array.
    const Case cases[] = {
        {"text", [](const std::string& f) { std::ofstream(f) << "my notes, not a database\n"; }},
        {"truncated header", [&](const std::string& f) { std::ofstream(f) << good.substr(0, 60); }},
        {"truncated pages",
         [&](const std::string& f) { std::ofstream(f) << good.substr(0, good.size() / 2); }},
        {"another schema",
         [](const std::string& f) { WithSql(f, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"kv of other columns", [](const std::string& f) { WithSql(f, "CREATE TABLE kv(k, v)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        const std::string file = data.File("save.db");
        c.make(file);
        // With number 1 taken, the damaged file has to go to number 2 instead of overwriting the
        // older copy.
        std::ofstream(data.File("save.db.damaged.1")) << "an older copy";
        // Read before Open, which moves the file away and puts a new one in its place.
        const std::string damaged = data.Read("save.db");

        // The capture has to exist before Open, since that is where the message is logged.
        engine::ScopedLogCapture log;
        std::string error;
        auto store = engine::SqliteStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->Read("PlayerData").status, engine::StoreRead::Status::Missing);
        EXPECT_TRUE(store->Set("PlayerData", "fresh"));
        EXPECT_EQ(store->Get("PlayerData"), "fresh");

        EXPECT_EQ(data.Read("save.db.damaged.1"), "an older copy") << "older copies stay";
        EXPECT_EQ(data.Read("save.db.damaged.2"), damaged) << "the damaged file is kept";
        // One entry in total shows that the later Set, Get and Read did not report the damage
        // again.
        ASSERT_EQ(log.sink.entries.size(), 1u);
        EXPECT_EQ(log.sink.entries[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.sink.entries[0].text.find("save.db.damaged.2"), std::string::npos)
            << log.sink.entries[0].text;
    }
}

// What is not a file at all is never opened (a FIFO could block SQLite, a device
// feed it endless bytes) and is kept aside like a damaged file.
TEST(SqliteStoreTest, AFolderFifoOrDeviceInPlaceOfTheFileIsKeptAsideUnopened) {
    // The kept field is the type expected of the entry moved aside, and reason is a phrase the log
    // message must contain.
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        std::filesystem::file_type kept;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo, "it is not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); },
         std::filesystem::file_type::symlink, "it is not a regular file"},
        {"a folder",
         [](const std::string& f) {
             std::filesystem::create_directory(f);
             // A folder with something in it cannot be cleared by a plain remove, so it has to be
             // moved as a whole.
             std::ofstream(f + "/notes.txt") << "kept";
         },
         std::filesystem::file_type::directory, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        const std::string file = data.File("save.db");
        c.make(file);
        engine::ScopedLogCapture log;
        std::string error;
        auto store = engine::SqliteStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(store->Set("PlayerData", "fresh"));
        // This status call follows links, so a link to the device still in place would show as a
        // character device. The next check uses symlink_status, which reports the link itself and
        // not its target.
        EXPECT_EQ(std::filesystem::status(file).type(), std::filesystem::file_type::regular);
        EXPECT_EQ(std::filesystem::symlink_status(data.File("save.db.damaged.1")).type(), c.kept);
        ASSERT_EQ(log.sink.entries.size(), 1u);
        EXPECT_NE(log.sink.entries[0].text.find(c.reason), std::string::npos)
            << log.sink.entries[0].text;
    }
}

TEST(SqliteStoreTest, ValuesSurviveReopeningTheFile) {
    testing_support::TempDir dir;
    const std::string file = dir.File("save.db");
    std::string error;
    {
        auto store = engine::SqliteStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_FALSE(store->Get("PlayerData").has_value());
        EXPECT_TRUE(store->Set("PlayerData", "first"));
        // A second Set on the same key replaces the value; after reopening only "second" is found.
        EXPECT_TRUE(store->Set("PlayerData", "second"));
        EXPECT_TRUE(store->Set("Empty", ""));
    }
    auto store = engine::SqliteStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Get("PlayerData"), "second");
    EXPECT_EQ(store->Get("Empty"), "") << "an empty value is an entry, not a missing one";
}

TEST(SqliteStoreTest, AnUnopenableFileIsAClearError) {
    testing_support::TempDir dir;
    std::string error;
    // The parent folder does not exist and Open does not create it. The message must carry the
    // path so that the reader can tell which file was meant.
    EXPECT_EQ(engine::SqliteStore::Open(dir.File("missing-folder/save.db"), error), nullptr);
    EXPECT_NE(error.find("missing-folder/save.db"), std::string::npos) << error;
}

}  // namespace
