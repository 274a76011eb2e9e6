// The desktop key-value store: one SQLite file with the table
//   kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL).
//
// Each Set is one statement in its own transaction with synchronous writes, so
// a value is on disk when Set returns and survives the process being killed
// (SQLite's rollback journal undoes a write cut short).
//
// Another process may hold the file for a moment: every statement waits for it
// up to the busy timeout (two seconds by default; SQLite retries with short
// sleeps), and a read still blocked after that is a failed read (Read), never
// "no entry".
//
// Opening checks the file before trusting it: a folder, a FIFO or a device in
// its place (also behind a symbolic link), a file that is not a database,
// a damaged one (PRAGMA quick_check finds faults) or a database of another
// schema (tables but no kv, or a kv without the key and value columns) is kept
// aside, renamed beside it to "<file>.damaged.<n>" (the first free n, its
// rollback journal moved with it), one error is logged, and a fresh database is
// made in its place. Nothing is ever deleted.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr int kBusyTimeoutMs = 2000;

    struct OpenFailure {
        std::string error;
        bool busy = false;  // another process held the file beyond the busy timeout
    };

    // Opens (creating when needed, keeping a damaged file aside) the database file;
    // null with `failure` set when that cannot be done.
    static std::unique_ptr<SqliteStore> Open(const std::string& file, OpenFailure& failure,
                                             int busyTimeoutMs = kBusyTimeoutMs);
    // The same, for callers that only need the message.
    static std::unique_ptr<SqliteStore> Open(const std::string& file, std::string& error);
    ~SqliteStore() override;

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    StoreRead Read(std::string_view key) override;

private:
    SqliteStore(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}

    sqlite3* db_;
    std::string file_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
};

}  // namespace engine
