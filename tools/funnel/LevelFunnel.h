// The level funnel: the game's progression lines (analytics.jsonl, one JSON
// object a line: {"status":"Start","progression":"Level_3","score":0}) loaded
// into a table of a private SQLite database, and the funnel query
// (level_funnel.sql, the same text the ClickHouse cluster runs) over it.
//
// The table, progression_events(player, seq, status, progression,
// level_number, score), gets one row per line. The player is the line's
// "player" member when it has one (lines gathered from many devices), else the
// name the caller gives the file (one player's file). seq is the line's "seq"
// when it has one (the outbox numbers its lines), else it counts the player's
// lines from 0 in the order read; a line sent twice (same player and seq) counts
// once, as in the warehouse. level_number is N of a progression named "Level_N",
// NULL for any other progression. A line that is not such an object is not
// loaded (publisher/ProgressionLine.h says what is checked): it is reported with
// the file, the line number and what was expected, and the rest is loaded.
//
// Files are read line by line and inserted in transactions of a few thousand
// rows into a database that SQLite keeps in a temporary file (deleted when it
// closes) beyond a small page cache, so memory stays flat however large the input.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tools {

struct FunnelRow {
    long long level = 0;
    long long starts = 0;
    long long completes = 0;
    long long fails = 0;
    long long players = 0;                        // who started the level
    double wentOn = 0.0;                          // share of them who started the next
    std::optional<double> attemptsPerCompletion;  // none while nobody completed it
};

// The text of level_funnel.sql.
std::string_view LevelFunnelQuery();

class FunnelDatabase {
public:
    // An empty database with the table, or null with `error` set.
    static std::optional<FunnelDatabase> Open(std::string& error);
    ~FunnelDatabase();
    FunnelDatabase(FunnelDatabase&& other) noexcept;
    FunnelDatabase& operator=(FunnelDatabase&&) = delete;

    // Loads the lines of `text` (named `file` in problems) for `player`. Each line
    // that cannot be loaded adds "FILE:LINE: reason" to `problems`. False, with
    // the reason in `problems`, only when the database refuses the rows.
    bool AddLines(std::string_view text, const std::string& file, const std::string& player,
                  std::vector<std::string>& problems);
    // Reads a file and loads its lines; false, with the reason in `problems`, when
    // it cannot be read (missing, a folder, a read error) or the database refuses.
    bool AddFile(const std::string& file, const std::string& player,
                 std::vector<std::string>& problems);
    long long RowCount() const;

    // The funnel, ordered by level; false with `error` set when the query fails.
    bool Funnel(std::vector<FunnelRow>& rows, std::string& error) const;

private:
    class Loader;
    explicit FunnelDatabase(sqlite3* db) : db_(db) {}
    bool Exec(const char* sql, std::string& error) const;

    sqlite3* db_ = nullptr;
    std::map<std::string, long long> nextSeq_;  // each player's next line number
};

// The funnel as a table for people: one line a level under a heading.
std::string FormatFunnelTable(const std::vector<FunnelRow>& rows);

}  // namespace tools
