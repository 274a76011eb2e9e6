// The desktop key-value store: one SQLite file with the table
//   kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL).
//
// Each Set is one statement in its own transaction with synchronous writes, so
// a value is on disk when Set returns and survives the process being killed.
// Another process may hold the file briefly; writes wait up to two seconds.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens (creating when needed) the database file; null with `error` set on failure.
    static std::unique_ptr<SqliteStore> Open(const std::string& file, std::string& error);
    ~SqliteStore() override;

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;

private:
    SqliteStore(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}

    sqlite3* db_;
    std::string file_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
};

}  // namespace engine
