/*
 * Loads JSON lines into an in-memory SQLite table and reads the per-level funnel back through one
 * SQL query. Text passes line by line through the parser, which yields either a checked event or a
 * reason for skipping it; events go through one prepared insert inside a transaction. The database
 * object owns the connection and the per-player sequence counters, which carry on from one load to
 * the next. Load all input before running the funnel query, since it sees just the rows present at
 * that moment.
 */
#include "tools/funnel/LevelFunnel.h"

#include <sqlite3.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tools {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE progression_events ("
    " player TEXT NOT NULL,"
    " seq INTEGER NOT NULL,"
    " status TEXT NOT NULL,"
    " progression TEXT NOT NULL,"
    " level_number INTEGER,"
    " score INTEGER)";

// The numbered parameters are the indices AddLines binds, so a change of order here must be made
// there too.
constexpr const char* kInsert =
    "INSERT INTO progression_events (player, seq, status, progression, level_number, score)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// N of "Level_N" (digits only, no sign, no leading blanks), else nothing.
std::optional<long long> LevelNumberOf(const std::string& progression) {
    constexpr std::string_view kPrefix = "Level_";
    // Refusing a bare "Level_" here also guarantees that `begin` points at a real character below.
    if (progression.size() <= kPrefix.size() ||
        progression.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::nullopt;
    const char* begin = progression.data() + kPrefix.size();
    const char* end = progression.data() + progression.size();
    // from_chars would accept a leading minus, so "Level_-3" has to be turned away first.
    if (*begin < '0' || *begin > '9')
        return std::nullopt;
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, n);
    // Catches numbers too large for long long, and trailing text as in "Level_3b". Leading zeros
    // pass: "Level_007" gives 7.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

// One checked event. An empty `level` or `score` is stored as NULL and does not stop the line from
// loading.
struct Line {
    std::string player;
    std::string status;
    std::string progression;
    std::optional<long long> level;
    std::optional<long long> score;
};

// The line's event, or nothing with `why` set.
std::optional<Line> ParseLine(std::string_view text, const std::string& player, std::string& why) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "expected a JSON object";
        return std::nullopt;
    }
    Line line;
    line.player = player;
    const auto status = json.find("status");
    if (status == json.end() || !status->is_string() ||
        (*status != "Start" && *status != "Complete" && *status != "Fail")) {
        why = "field 'status': expected \"Start\", \"Complete\" or \"Fail\"";
        return std::nullopt;
    }
    line.status = status->get<std::string>();
    const auto progression = json.find("progression");
    if (progression == json.end() || !progression->is_string()) {
        why = "field 'progression': expected a text like \"Level_0\"";
        return std::nullopt;
    }
    line.progression = progression->get<std::string>();
    line.level = LevelNumberOf(line.progression);
    if (const auto score = json.find("score"); score != json.end()) {
        // The score may be absent, but one that is present must be an integer: 3.5 and null both
        // reject the line.
        if (!score->is_number_integer()) {
            why = "field 'score': expected a whole number";
            return std::nullopt;
        }
        line.score = score->get<long long>();
    }
    if (const auto who = json.find("player"); who != json.end()) {
        if (!who->is_string() || who->get<std::string>().empty()) {
            why = "field 'player': expected a text that names the player";
            return std::nullopt;
        }
        line.player = who->get<std::string>();
    }
    return line;
}

// Owns one prepared statement and finalizes it on scope exit; copying is barred because two owners
// would finalize it twice. If the SQL does not compile, Get() returns null. It must not outlive
// the connection it was prepared on.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` need not live until the statement
    // is stepped.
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
    // The included file supplies the string literal itself; static storage keeps the returned view
    // valid after the call.
    static constexpr std::string_view kQuery =
#include "tools/funnel/LevelFunnelQuery.inc"
        ;
    return kQuery;
}

std::optional<FunnelDatabase> FunnelDatabase::Open(std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        error = std::string("cannot open an in-memory database: ") +
                (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can hand back a handle even when opening fails, and it must still be closed, but
        // only after its message has been copied.
        sqlite3_close(db);
        return std::nullopt;
    }
    // From here the object owns the handle, so the early return below closes it.
    FunnelDatabase database(db);
    if (!database.Exec(kCreateTable, error))
        return std::nullopt;
    return database;
}

FunnelDatabase::~FunnelDatabase() {
    if (db_ != nullptr)
        sqlite3_close(db_);
}

FunnelDatabase::FunnelDatabase(FunnelDatabase&& other) noexcept
    : db_(other.db_), nextSeq_(std::move(other.nextSeq_)) {
    // Without this the moved-from object's destructor would close the connection a second time;
    // Open relies on it when it moves the database into its optional.
    other.db_ = nullptr;
}

bool FunnelDatabase::Exec(const char* sql, std::string& error) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The message is SQLite's allocation: it is copied into `error` before being freed.
    error = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// A line that fails to parse is skipped and the others are still committed, so problems can be
// added while the result is true. A row the database refuses rolls back the rows of this call.
bool FunnelDatabase::AddLines(std::string_view text, const std::string& file,
                              const std::string& player, std::vector<std::string>& problems) {
    std::string error;
    if (!Exec("BEGIN", error)) {
        problems.push_back(file + ": " + error);
        return false;
    }
    Statement insert(db_, kInsert);
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Counted before blank lines are skipped, so reported numbers match the file as an editor
        // shows it.
        ++number;
        // getline removes just the newline, so a CRLF file leaves a carriage return here.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::string why;
        const std::optional<Line> line = ParseLine(raw, player, why);
        if (!line) {
            problems.push_back(fmt::format("{}:{}: {}", file, number, why));
            continue;
        }
        sqlite3_stmt* s = insert.Get();
        // A stepped statement must be reset before it is bound again. Reset keeps old bindings, so
        // all six are set for every row, with explicit NULLs for missing values.
        sqlite3_reset(s);
        BindText(s, 1, line->player);
        // A new player's counter starts at 0 and is stored before it is raised. Lines that failed
        // to parse never get here and so leave no gap.
        sqlite3_bind_int64(s, 2, nextSeq_[line->player]++);
        BindText(s, 3, line->status);
        BindText(s, 4, line->progression);
        BindOptional(s, 5, line->level);
        BindOptional(s, 6, line->score);
        if (sqlite3_step(s) != SQLITE_DONE) {
            problems.push_back(fmt::format("{}:{}: the database refused the line: {}", file, number,
                                           sqlite3_errmsg(db_)));
            Exec("ROLLBACK", error);
            return false;
        }
    }
    if (!Exec("COMMIT", error)) {
        problems.push_back(file + ": " + error);
        return false;
    }
    return true;
}

// Reads the whole file in binary mode before loading. An empty file adds no rows and still counts
// as success.
bool FunnelDatabase::AddFile(const std::string& file, const std::string& player,
                             std::vector<std::string>& problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back("cannot read '" + file + "'");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return AddLines(text.str(), file, player, problems);
}

long long FunnelDatabase::RowCount() const {
    Statement count(db_, "SELECT COUNT(*) FROM progression_events");
    // Gives 0 for an empty table and also when the query cannot be run.
    return sqlite3_step(count.Get()) == SQLITE_ROW ? sqlite3_column_int64(count.Get(), 0) : 0;
}

// Replaces the contents of `rows`. The columns are read by position, so the query's select list
// must keep this order; after a failure part-way, `rows` holds what was read until then.
bool FunnelDatabase::Funnel(std::vector<FunnelRow>& rows, std::string& error) const {
    rows.clear();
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
        row.level = sqlite3_column_int(s, 0);
        row.starts = sqlite3_column_int64(s, 1);
        row.completes = sqlite3_column_int64(s, 2);
        row.fails = sqlite3_column_int64(s, 3);
        row.players = sqlite3_column_int64(s, 4);
        row.wentOn = sqlite3_column_double(s, 5);
        // Reading a NULL column as a double would give 0.0, so the type is checked first to keep
        // "nobody completed it" distinct.
        if (sqlite3_column_type(s, 6) != SQLITE_NULL)
            row.attemptsPerCompletion = sqlite3_column_double(s, 6);
        rows.push_back(row);
    }
    // The loop stops on anything but a row; only SQLITE_DONE means the result is complete.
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
        // The share takes six places plus the percent sign, matching the seven-wide heading: 0.456
        // prints as 46%.
        out += fmt::format("{:>5}  {:>7}  {:>9}  {:>6}  {:>7}  {:>6.0f}%  {:>19}\n", r.level,
                           r.starts, r.completes, r.fails, r.players, r.wentOn * 100.0, attempts);
    }
    return out;
}

}  // namespace tools
