/*
 * Turns analytics lines into rows of a temporary SQLite table and reads per-level counts back
 * through one SQL query. Open comes first, as it makes the connection and the table that the rest
 * works on. AddLines and AddFile each build a Loader, which begins a transaction, takes the lines
 * one by one and commits at the end. A line that does not parse costs only itself, while a
 * database error stops the load. Each player's next number lives in the database object, so
 * numbering carries on from one call to the next. Funnel then fills the rows that
 * FormatFunnelTable lays out.
 */
#include "tools/funnel/LevelFunnel.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "publisher/ProgressionLine.h"

namespace tools {
namespace {

// There is no unique key on player and seq, so a line sent twice is stored as two rows and
// RowCount counts both.
constexpr const char* kCreateTable =
    "CREATE TABLE progression_events ("
    " player TEXT NOT NULL,"
    " seq INTEGER NOT NULL,"
    " status TEXT NOT NULL,"
    " progression TEXT NOT NULL,"
    " level_number INTEGER,"
    " score INTEGER)";

// Rows inserted in one transaction: few enough that a transaction's pages stay
// small, enough that the commits cost little.
constexpr int kRowsPerTransaction = 4096;

// The numbered parameters match the indexes 1 to 6 bound in Loader::Line; change the two together.
constexpr const char* kInsert =
    "INSERT INTO progression_events (player, seq, status, progression, level_number, score)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// Owns one prepared statement. A failed prepare leaves the pointer null, which finalize accepts,
// so callers learn of it from Get or from the step. It must be destroyed before the connection
// closes, because sqlite3_close refuses while a statement is still open.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a caller may pass a temporary
    // string, as Line does for the status name.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindOptional(sqlite3_stmt* s, int index, std::optional<long long> value) {
    if (value)
        sqlite3_bind_int64(s, index, *value);
    else
        sqlite3_bind_null(s, index);
}

}  // namespace

std::string_view LevelFunnelQuery() {
    // The included text is the initialiser, so the SQL is compiled in and the view stays valid for
    // the whole run.
    static constexpr std::string_view kQuery =
#include "tools/funnel/LevelFunnelQuery.inc"
        ;
    return kQuery;
}

std::optional<FunnelDatabase> FunnelDatabase::Open(std::string& error) {
    sqlite3* db = nullptr;
    // An empty name: a private database in a temporary file, which SQLite keeps
    // in its page cache until it outgrows it and deletes when it closes.
    if (sqlite3_open("", &db) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // gives a handle even when the open fails, and that handle still has to be closed.
        error = std::string("cannot open a temporary database: ") +
                (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return std::nullopt;
    }
    FunnelDatabase database(db);
    if (!database.Exec(kCreateTable, error))
        return std::nullopt;
    return database;
}

FunnelDatabase::~FunnelDatabase() {
    if (db_ != nullptr)
        sqlite3_close(db_);
}

// Takes over the connection and leaves the source null, so that the source's destructor does not
// close it. Open relies on this when its local database moves into the returned optional.
FunnelDatabase::FunnelDatabase(FunnelDatabase&& other) noexcept
    : db_(other.db_), nextSeq_(std::move(other.nextSeq_)) {
    other.db_ = nullptr;
}

bool FunnelDatabase::Exec(const char* sql, std::string& error) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The text in message was allocated by SQLite, so it is copied into error and then freed;
    // freeing null does nothing.
    error = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// Loads lines one at a time into the table, committing every kRowsPerTransaction rows.
class FunnelDatabase::Loader {
public:
    // Keeps references to the database, both names and the problem list, so a Loader must not
    // outlive the call that made it.
    Loader(FunnelDatabase& db, const std::string& file, const std::string& player,
           std::vector<std::string>& problems)
        : db_(db), file_(file), player_(player), problems_(problems), insert_(db.db_, kInsert) {}

    bool Begin() { return Exec("BEGIN"); }
    bool End() { return Exec("COMMIT"); }

    // Loads line `number` (its end of line taken off), or names its fault; false
    // when the database refuses it.
    bool Line(std::string_view raw, long long number) {
        // Lines are split at the line feed alone, so a file with CRLF ends leaves a carriage
        // return here.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // A blank line is neither loaded nor reported, yet the caller has counted it, so later
        // line numbers still match the file.
        if (raw.find_first_not_of(" \t") == std::string_view::npos)
            return true;
        std::string why;
        const auto line = publisher::ReadProgressionLine(raw, publisher::LineRules::Lenient, why);
        if (!line) {
            problems_.push_back(fmt::format("{}:{}: {}", file_, number, why));
            return true;
        }
        const std::string& player = line->player ? *line->player : player_;
        // A player not seen before starts at 0. The reference lets the line below store the next
        // number directly in the map.
        long long& next = db_.nextSeq_[player];
        const long long seq = line->seq ? *line->seq : next;
        // Numbering resumes after an explicit seq: lines without one get 0 and 1, a line with seq
        // 10 keeps 10, and the next without one gets 11. At the largest value it stays put, since
        // adding one would overflow.
        next = seq < std::numeric_limits<long long>::max() ? seq + 1 : seq;
        sqlite3_stmt* s = insert_.Get();
        // SQLite rejects new bindings on a statement that has been stepped and not reset. A reset
        // keeps the old values, so all six are bound again, with an explicit NULL for an absent
        // level or score.
        sqlite3_reset(s);
        BindText(s, 1, player);
        sqlite3_bind_int64(s, 2, seq);
        BindText(s, 3, std::string(publisher::ToName(line->status)));
        BindText(s, 4, line->progression);
        BindOptional(s, 5, line->level);
        BindOptional(s, 6, line->score);
        if (sqlite3_step(s) != SQLITE_DONE) {
            // The message is taken before the rollback, which would replace it.
            problems_.push_back(fmt::format("{}:{}: the database refused the line: {}", file_,
                                            number, sqlite3_errmsg(db_.db_)));
            std::string ignored;
            // Undoes only the open transaction: a refusal at row 5000 drops the 903 rows before it
            // that were not yet committed and keeps the first 4096.
            db_.Exec("ROLLBACK", ignored);
            return false;
        }
        // Counts inserted rows, not lines read. With 10000 rows the commits come after 4096 and
        // 8192, and End commits the last 1808.
        if (++rowsInTransaction_ == kRowsPerTransaction) {
            rowsInTransaction_ = 0;
            return Exec("COMMIT") && Exec("BEGIN");
        }
        return true;
    }

private:
    bool Exec(const char* sql) {
        std::string error;
        if (db_.Exec(sql, error))
            return true;
        problems_.push_back(file_ + ": " + error);
        return false;
    }

    FunnelDatabase& db_;
    const std::string& file_;
    const std::string& player_;
    std::vector<std::string>& problems_;
    Statement insert_;
    int rowsInTransaction_ = 0;
};

bool FunnelDatabase::AddLines(std::string_view text, const std::string& file,
                              const std::string& player, std::vector<std::string>& problems) {
    Loader loader(*this, file, player, problems);
    if (!loader.Begin())
        return false;
    long long number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!loader.Line(text.substr(0, end), ++number))
            return false;
        // The last line needs no line feed, and a closing one adds no extra line: "a\nb" and
        // "a\nb\n" both give two.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return loader.End();
}

bool FunnelDatabase::AddFile(const std::string& file, const std::string& player,
                             std::vector<std::string>& problems) {
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    // On some systems a folder opens like a file and fails only when read, so it is named here
    // first.
    if (kind == std::filesystem::file_type::directory) {
        problems.push_back("'" + file + "' is a folder, not a file of analytics lines");
        return false;
    }
    // When the status itself fails, this test is passed over and the open below reports the file.
    if (!ec && kind != std::filesystem::file_type::regular) {
        // A FIFO would block the open until some writer came, a device never end.
        problems.push_back("'" + file + "' is not a regular file (a FIFO, a socket or a device)");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back("cannot read '" + file + "'");
        return false;
    }
    Loader loader(*this, file, player, problems);
    if (!loader.Begin())
        return false;
    long long number = 0;
    for (std::string raw; std::getline(in, raw);) {
        if (!loader.Line(raw, ++number))
            return false;
    }
    // The loop ends both at the end of the file and on a read error; only the error sets bad().
    if (in.bad()) {
        problems.push_back(fmt::format("cannot read '{}' past line {}", file, number));
        return false;
    }
    return loader.End();
}

// Gives 0 as well when the count cannot be run, so 0 does not prove the table empty.
long long FunnelDatabase::RowCount() const {
    Statement count(db_, "SELECT COUNT(*) FROM progression_events");
    return sqlite3_step(count.Get()) == SQLITE_ROW ? sqlite3_column_int64(count.Get(), 0) : 0;
}

bool FunnelDatabase::Funnel(std::vector<FunnelRow>& rows, std::string& error) const {
    rows.clear();
    // The copy gives the zero-terminated text that prepare needs, which a string_view does not
    // promise.
    const std::string sql(LevelFunnelQuery());
    Statement query(db_, sql.c_str());
    if (query.Get() == nullptr) {
        error = std::string("the funnel query does not compile: ") + sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* s = query.Get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        FunnelRow row;
        // Columns are read by position, so the query's SELECT order must stay level, starts,
        // completes, fails, players, share, attempts.
        row.level = sqlite3_column_int64(s, 0);
        row.starts = sqlite3_column_int64(s, 1);
        row.completes = sqlite3_column_int64(s, 2);
        row.fails = sqlite3_column_int64(s, 3);
        row.players = sqlite3_column_int64(s, 4);
        row.wentOn = sqlite3_column_double(s, 5);
        // SQLite reads NULL as 0.0, so the type is checked first to keep "no completions" apart
        // from a number.
        if (sqlite3_column_type(s, 6) != SQLITE_NULL)
            row.attemptsPerCompletion = sqlite3_column_double(s, 6);
        rows.push_back(row);
    }
    // Rows read before a failure stay in the vector, so use it only when this returns true.
    if (rc != SQLITE_DONE) {
        error = std::string("the funnel query failed: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::string FormatFunnelTable(const std::vector<FunnelRow>& rows) {
    std::string out =
        fmt::format("{:>5}  {:>7}  {:>9}  {:>6}  {:>7}  {:>7}  {:>19}\n", "level", "starts",
                    "completes", "fails", "players", "went on", "attempts/completion");
    for (const FunnelRow& r : rows) {
        const std::string attempts =
            r.attemptsPerCompletion ? fmt::format("{:.2f}", *r.attemptsPerCompletion) : "-";
        // Widths repeat those of the heading; the share takes six places plus the percent sign to
        // fill its seven. A wentOn of 0.25 prints as 25%, and a level without attempts shows a
        // dash.
        out += fmt::format("{:>5}  {:>7}  {:>9}  {:>6}  {:>7}  {:>6.0f}%  {:>19}\n", r.level,
                           r.starts, r.completes, r.fails, r.players, r.wentOn * 100.0, attempts);
    }
    return out;
}

}  // namespace tools
