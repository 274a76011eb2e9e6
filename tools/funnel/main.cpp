// funnel: the level funnel of the game's analytics lines, as a table and a chart.
//
//   funnel [--chart FILE.png] [--font FILE.ttf] FILE...   one file a player
//   funnel [--chart FILE.png] --clickhouse URL            the cluster's lines
//   funnel --query                                        prints the SQL
// Exit status 0 when every line was read, 1 when some lines were skipped (they
// are named on standard error; the table still covers the rest), 2 for bad
// arguments, unreadable files, a cluster that does not answer or a chart that
// cannot be written.
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/ContentSource.h"
#include "engine/platform/FileBytes.h"
#include "engine/render/TrueTypeCheck.h"
#include "tools/funnel/FunnelChart.h"
#include "tools/funnel/LevelFunnel.h"
#include "tools/funnel/WarehouseFunnel.h"

namespace {

constexpr const char* kUsage =
    "usage: funnel [--chart FILE.png] [--font FILE.ttf] ANALYTICS.jsonl...\n"
    "       funnel [--chart FILE.png] [--font FILE.ttf] --clickhouse URL\n"
    "       funnel --query\n"
    "Loads the analytics lines (each file one player's, unless a line names its\n"
    "\"player\") and prints per level: starts, completes, fails, players, the share of\n"
    "them who started the next level and the starts per completion.\n"
    "  --chart FILE.png  also draw the funnel as a chart\n"
    "  --font FILE.ttf   the chart's font (default: the game's)\n"
    "  --clickhouse URL  read the lines from the ClickHouse cluster through one shard's\n"
    "                    HTTP address (http://127.0.0.1:8123; database \"ember\")\n"
    "  --query           print the funnel's SQL and stop\n";

int Fail(const std::string& message) {
    std::cerr << "funnel: " << message << "\n";
    return 2;
}

// The chart's font, or false with why it cannot be used (a file that is not
// there, not a regular file or no font the rasteriser reads safely).
bool ReadChartFont(const std::string& file, std::string& bytes, std::string& why) {
    engine::FileReadResult read = engine::ReadFileBytes(file, engine::kMaxContentFileBytes);
    if (read.status != engine::FileReadStatus::Read) {
        why = engine::DescribeFileProblem(read, engine::kMaxContentFileBytes);
        return false;
    }
    if (!engine::CheckTrueType(read.bytes, why))
        return false;
    bytes = std::move(read.bytes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string chartFile;
    std::string fontFile = std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    std::vector<std::string> files;
    std::string clickhouse;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--query") {
            std::cout << tools::LevelFunnelQuery();
            return 0;
        }
        if (a == "--chart" || a == "--font" || a == "--clickhouse") {
            if (i + 1 >= args.size())
                return Fail(a + " needs a value\n" + kUsage);
            (a == "--chart" ? chartFile : a == "--font" ? fontFile : clickhouse) = args[++i];
            continue;
        }
        if (a.size() > 1 && a[0] == '-')
            return Fail("unknown option '" + a + "'\n" + kUsage);
        files.push_back(a);
    }
    if (!clickhouse.empty() && !files.empty())
        return Fail("--clickhouse reads the cluster's lines: no files go with it");
    if (files.empty() && clickhouse.empty())
        return Fail(std::string("no analytics files given\n") + kUsage);

    std::string error;
    std::vector<std::string> problems;
    std::vector<tools::FunnelRow> rows;
    if (!clickhouse.empty()) {
        if (!tools::FunnelFromClickHouse(clickhouse, rows, error))
            return Fail(error);
        const std::optional<long long> dropped = tools::DroppedInClickHouse(clickhouse, error);
        if (!dropped)
            std::cerr << "funnel: the players' dropped lines are unknown: " << error << "\n";
        else if (*dropped > 0)
            std::cerr << "funnel: the players' full outboxes dropped " << *dropped
                      << " lines unsent; the table lacks them\n";
    } else {
        auto db = tools::FunnelDatabase::Open(error);
        if (!db)
            return Fail(error);
        for (const std::string& file : files) {
            if (!db->AddFile(file, file, problems)) {
                for (const std::string& p : problems)
                    std::cerr << p << "\n";
                return Fail("cannot load '" + file + "'");
            }
        }
        for (const std::string& p : problems)
            std::cerr << p << "\n";
        if (!db->Funnel(rows, error))
            return Fail(error);
    }
    std::cout << tools::FormatFunnelTable(rows);
    if (!chartFile.empty()) {
        std::string font;
        std::string why;
        if (!ReadChartFont(fontFile, font, why))
            std::cerr << "funnel: cannot use the font '" << fontFile << "' (" << why
                      << "): the chart has no labels\n";
        if (!tools::DrawFunnelChart(rows, font).WritePng(chartFile, error))
            return Fail(error);
    }
    if (!problems.empty()) {
        std::cerr << "funnel: " << problems.size()
                  << (problems.size() == 1 ? " line was" : " lines were") << " skipped\n";
        return 1;
    }
    return 0;
}
