/*
 * Fetches the funnel and the count of dropped lines from ClickHouse over HTTP, each as
 * TabSeparated text. Both fetchers make their own connection through Connect and return at the
 * first step that fails. The funnel's answer goes to ParseFunnelRows, which needs no connection
 * and works on any text. Numbers are read strictly: a cell with anything left over after its
 * number fails the whole answer.
 */
#include "tools/funnel/WarehouseFunnel.h"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "services/warehouse/ClickHouseHttp.h"

namespace tools {
namespace {

// An address with a '?' is used as it is, even if its parameters name no database. Otherwise its
// closing slashes go first, so HOST:8123// becomes HOST:8123/?database=ember.
std::unique_ptr<services::ClickHouseHttp> Connect(const std::string& url, std::string& error) {
    const bool ownParameters = url.find('?') != std::string::npos;
    std::string address = url;
    if (!ownParameters) {
        while (!address.empty() && address.back() == '/')
            address.pop_back();
        address += "/?database=ember";
    }
    return services::ClickHouseHttp::Connect(address, error);
}

// The number must fill the cell: "12" passes, while "12x", " 12", an empty cell and a value too
// big for long long fail.
bool Whole(std::string_view cell, long long& out) {
    const auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
    return ec == std::errc() && ptr == cell.data() + cell.size();
}

bool Fraction(std::string_view cell, double& out) {
    // strtod needs a terminating zero, and the cell is only a slice of the answer, hence the copy.
    const std::string text(cell);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // For an empty cell the end pointer also equals the end of the text, so emptiness needs its
    // own test.
    return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

bool ParseFunnelRows(const std::string& text, std::vector<FunnelRow>& rows, std::string& error) {
    rows.clear();
    std::string_view rest = text;
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        std::vector<std::string_view> cells;
        // Six tabs give seven cells, empty ones included. A blank line gives one empty cell and so
        // fails the count below.
        for (std::string_view cellRest = line;;) {
            const std::size_t tab = cellRest.find('\t');
            cells.push_back(cellRest.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            cellRest.remove_prefix(tab + 1);
        }
        FunnelRow row;
        double attempts = 0.0;
        // The count is tested first, which keeps the indexing in range. \N is how TabSeparated
        // writes NULL, allowed only in the last column.
        const bool ok = cells.size() == 7 && Whole(cells[0], row.level) &&
                        Whole(cells[1], row.starts) && Whole(cells[2], row.completes) &&
                        Whole(cells[3], row.fails) && Whole(cells[4], row.players) &&
                        Fraction(cells[5], row.wentOn) &&
                        (cells[6] == "\\N" || Fraction(cells[6], attempts));
        if (!ok) {
            error = fmt::format("answer line {}: expected seven numbers, got '{}'", number, line);
            return false;
        }
        if (cells[6] != "\\N")
            row.attemptsPerCompletion = attempts;
        rows.push_back(row);
    }
    return true;
}

bool FunnelFromClickHouse(const std::string& url, std::vector<FunnelRow>& rows,
                          std::string& error) {
    auto http = Connect(url, error);
    if (!http)
        return false;
    std::string answer;
    // FORMAT is ClickHouse's own clause, so it is added here and not in the text SQLite also runs.
    // The line break keeps it out of any comment that ends the query.
    if (!http->Run(std::string(LevelFunnelQuery()) + "\nFORMAT TabSeparated", "", answer, error))
        return false;
    return ParseFunnelRows(answer, rows, error);
}

std::optional<long long> DroppedInClickHouse(const std::string& url, std::string& error) {
    auto http = Connect(url, error);
    if (!http)
        return std::nullopt;
    std::string answer;
    // Adds up each player's highest report, not all reports: 2 and then 5 from one player and 3
    // from another give 8.
    if (!http->Run("SELECT SUM(last) FROM (SELECT player, MAX(dropped) AS last FROM outbox_drops "
                   "GROUP BY player) FORMAT TabSeparated",
                   "", answer, error))
        return std::nullopt;
    // The answer ends in a line feed, which Whole would reject.
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    long long dropped = 0;
    if (!Whole(answer, dropped)) {
        error = "the dropped count is not a number: '" + answer + "'";
        return std::nullopt;
    }
    return dropped;
}

}  // namespace tools
