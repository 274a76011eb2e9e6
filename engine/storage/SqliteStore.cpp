#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error =
            "cannot open '" + file + "': " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error =
            "cannot prepare '" + file + "': " + (message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, file));
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &store->get_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &store->set_, nullptr) != SQLITE_OK) {
        error = "cannot prepare statements on '" + file + "': " + sqlite3_errmsg(db);
        return nullptr;
    }
    return store;
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_close(db_);
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> value;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        value = std::string(text != nullptr ? text : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(get_, 0)));
    } else if (rc != SQLITE_DONE) {
        Log::Error("storage: cannot read '" + std::string(key) + "' from " + file_ + ": " +
                   sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    return value;
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    if (rc != SQLITE_DONE) {
        Log::Error("storage: cannot write '" + std::string(key) + "' to " + file_ + ": " +
                   sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace engine
