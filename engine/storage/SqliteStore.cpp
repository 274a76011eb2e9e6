/*
 * Opens a SQLite file as a key-value table and serves lookups and upserts through two statements
 * prepared once. Open drives the helpers: Inspect decides whether the file is usable, Fault sorts
 * SQLite errors into verdicts, and KeepAside renames an unusable file so that a second attempt
 * starts on a new one. Once a SqliteStore exists it owns the connection and both statements, and
 * its destructor releases them. Read and Set share those statements, so each resets its statement
 * before binding and again after stepping.
 */
#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Damaged leads Open to keep the file aside and try again; Busy and Failed leave the file where it
// is and end the opening.
enum class Verdict { Ready, Damaged, Busy, Failed };

// A default Check means Ready, which is why Inspect can report success with an empty initializer.
struct Check {
    Verdict verdict = Verdict::Ready;
    std::string error;
};

bool IsBusy(int rc) {
    // Extended result codes carry the primary code in the low 8 bits: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff = 5, which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Call it before another SQLite call on `db` and before the connection closes, because the message
// is that of the latest failure on the connection.
Check Fault(sqlite3* db, int rc, const std::string& doing) {
    Check check;
    check.verdict = IsBusy(rc) ? Verdict::Busy : IsDamage(rc) ? Verdict::Damaged : Verdict::Failed;
    check.error = doing + ": " + sqlite3_errmsg(db);
    return check;
}

// Runs a statement to its end, collecting the first column of every row.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // The OK from a successful prepare enters the loop, ROW keeps it going, and DONE or an error
    // ends it. A failed prepare skips it, leaving `stmt` null, which sqlite3_finalize accepts.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text is copied at once, since SQLite's pointer is good only until the next step
            // or the finalize. A NULL column becomes an empty string.
            out.emplace_back(text != nullptr ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the open file is this store's database (creating the table in an empty one).
Check Inspect(sqlite3* db) {
    std::vector<std::string> rows;
    int rc = Rows(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK)
        return Fault(db, rc, "checking the file");
    // A sound database answers with the single row "ok"; otherwise the rows describe faults, and
    // the first one goes into the message.
    if (rows.size() != 1 || rows.front() != "ok")
        return {Verdict::Damaged, "the file is damaged: " + (rows.empty() ? "" : rows.front())};
    rows.clear();
    rc = Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table'", rows);
    if (rc != SQLITE_OK)
        return Fault(db, rc, "reading the schema");
    bool hasTable = false;
    for (const std::string& name : rows)
        hasTable = hasTable || name == "kv";
    // No tables at all means a new or empty database, which may be taken over. Tables without kv
    // belong to something else, so nothing is created among them.
    if (!rows.empty() && !hasTable)
        return {Verdict::Damaged, "the file is a database of another schema (no kv table)"};
    // The synchronous setting belongs to the connection, not the file, so it is set at each
    // opening. IF NOT EXISTS leaves an existing kv as it is, whatever its columns; Open finds a
    // mismatch when it prepares its statements.
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                      "NULL);",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fault(db, rc, "preparing the table");
    return {};
}

// "<file>.damaged.<n>" with the first n that names no file yet.
std::string AsideName(const std::string& file) {
    for (int n = 1;; ++n) {
        // With "a.db.damaged.1" already present, "a.db" gets "a.db.damaged.2", so earlier kept
        // files are not overwritten.
        std::string candidate = file + ".damaged." + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec)
            return candidate;
    }
}

// Moves the file and its journal files aside; false with `error` set when it cannot.
bool KeepAside(const std::string& file, std::string& aside, std::string& error) {
    aside = AsideName(file);
    // The main file goes first: if it cannot be renamed, the journal files have not been touched
    // and still match it.
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = "cannot rename '" + file + "' to '" + aside + "'";
        return false;
    }
    // SQLite finds these files by the database name plus the suffix, so "a.db-journal" becomes
    // "a.db.damaged.1-journal". That keeps a journal with the database it belongs to and away from
    // the fresh one made under the old name.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string from = file + suffix;
        std::error_code ec;
        if (std::filesystem::exists(from, ec))
            std::rename(from.c_str(), (aside + suffix).c_str());
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, OpenFailure& failure,
                                               int busyTimeoutMs) {
    std::string keptAside;
    std::string damage;
    // Not a file SQLite should open (it could block on a FIFO or read a device).
    std::error_code ec;
    // status follows symbolic links, so the kind is that of the link's target.
    const auto kind = std::filesystem::status(file, ec).type();
    if (!ec && kind != std::filesystem::file_type::regular) {
        damage = kind == std::filesystem::file_type::directory
                     ? "it is a folder, not a file"
                     : "it is not a regular file (a FIFO, a socket or a device)";
        if (!KeepAside(file, keptAside, failure.error))
            return nullptr;
    }
    // The first attempt may find damage and move the file away; the second then creates a new
    // database under the same name. A second failure of any kind is final, so files are not
    // renamed over and over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still hands back a connection, which holds the message and
            // must be closed. It is null only when SQLite could not allocate it.
            failure.error = "cannot open '" + file +
                            "': " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            return nullptr;
        }
        // Set before Inspect, so that the checks also wait for another process.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        Check check = Inspect(db);
        std::unique_ptr<SqliteStore> store;
        if (check.verdict == Verdict::Ready) {
            // The store owns the connection from here on. Clearing `db` turns the sqlite3_close
            // below into a no-op instead of a second close.
            store.reset(new SqliteStore(db, file));
            db = nullptr;
            // Preparing also tests the schema: a missing key or value column fails here, and so
            // does a key without a uniqueness constraint, which ON CONFLICT(key) needs.
            int rc = sqlite3_prepare_v2(store->db_, "SELECT value FROM kv WHERE key = ?1", -1,
                                        &store->get_, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_prepare_v2(store->db_,
                                        "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                        -1, &store->set_, nullptr);
            if (rc != SQLITE_OK) {
                // The message is taken before store.reset(), whose destructor closes the
                // connection.
                check = Fault(store->db_, rc, "the file is a database of another schema");
                // A plain SQL error such as an unknown column arrives as Failed; as Damaged it
                // gets the file kept aside. Busy stays Busy, so a locked file is not renamed.
                if (check.verdict == Verdict::Failed)
                    check.verdict = Verdict::Damaged;
                store.reset();
            }
        }
        // Closes a connection that no store took over, before KeepAside renames the file; some
        // platforms refuse to rename an open one.
        sqlite3_close(db);
        if (check.verdict == Verdict::Ready) {
            // Logged only once the replacement works; if that fails too, the caller gets the error
            // through `failure` instead.
            if (!keptAside.empty()) {
                Log::Error("storage: '" + file + "' could not be used (" + damage +
                           "); it is kept as '" + keptAside + "' and a fresh store is started");
            }
            return store;
        }
        if (check.verdict != Verdict::Damaged || attempt > 0) {
            failure.error = "cannot use '" + file + "': " + check.error;
            failure.busy = check.verdict == Verdict::Busy;
            return nullptr;
        }
        damage = check.error;
        if (!KeepAside(file, keptAside, failure.error))
            return nullptr;
    }
    return nullptr;
}

// Uses the default busy timeout. `error` is overwritten in either case and ends up empty when a
// store is returned.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, std::string& error) {
    OpenFailure failure;
    std::unique_ptr<SqliteStore> store = Open(file, failure);
    error = failure.error;
    return store;
}

SqliteStore::~SqliteStore() {
    // Statements go before the connection: sqlite3_close refuses to close while any are left.
    // Either may be null when preparing failed in Open, which finalize accepts.
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_close(db_);
}

StoreRead SqliteStore::Read(std::string_view key) {
    sqlite3_reset(get_);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not outlive the
    // call. The length is passed because a string_view need not end in a zero.
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    StoreRead read;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        read.status = StoreRead::Status::Found;
        // The byte count sets the length, so a value with embedded zeros comes back whole. It is
        // asked for after sqlite3_column_text, so it counts the bytes of that text form.
        read.value = std::string(text != nullptr ? text : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(get_, 0)));
    } else if (rc != SQLITE_DONE) {
        read.status = StoreRead::Status::Failed;
        read.error = sqlite3_errmsg(db_);
    }
    // Ends the read and its lock on the file, so that other writers are not held up. The value and
    // any error text have been copied by now.
    sqlite3_reset(get_);
    return read;
}

// A failed read and a missing key both come back as nullopt, and only the failure is logged.
// Callers that must tell them apart use Read.
std::optional<std::string> SqliteStore::Get(std::string_view key) {
    StoreRead read = Read(key);
    if (read.status == StoreRead::Status::Failed) {
        Log::Error("storage: cannot read '" + std::string(key) + "' from " + file_ + ": " +
                   read.error);
    }
    if (read.status != StoreRead::Status::Found)
        return std::nullopt;
    return std::move(read.value);
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    // An upsert yields no rows, so SQLITE_DONE is the success code; by then the statement's own
    // transaction has been committed.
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
