// funnel: the level funnel of the game's analytics lines, as a table and a chart.
//
//   funnel [--chart FILE.png] [--font FILE.ttf] FILE...   one file a player
//   funnel --query                                        prints the SQL
// Exit status 0 when every line was read, 1 when some lines were skipped (they
// are named on standard error; the table still covers the rest), 2 for bad
// arguments, unreadable files or a chart that cannot be written.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/funnel/FunnelChart.h"
#include "tools/funnel/LevelFunnel.h"

namespace {

constexpr const char* kUsage =
    "usage: funnel [--chart FILE.png] [--font FILE.ttf] ANALYTICS.jsonl...\n"
    "       funnel --query\n"
    "Loads the analytics lines (each file one player's, unless a line names its\n"
    "\"player\") and prints per level: starts, completes, fails, players, the share of\n"
    "them who started the next level and the starts per completion.\n"
    "  --chart FILE.png  also draw the funnel as a chart\n"
    "  --font FILE.ttf   the chart's font (default: the game's)\n"
    "  --query           print the funnel's SQL and stop\n";

int Fail(const std::string& message) {
    std::cerr << "funnel: " << message << "\n";
    return 2;
}

bool ReadFile(const std::string& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string chartFile;
    std::string fontFile = std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    std::vector<std::string> files;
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
        if (a == "--chart" || a == "--font") {
            if (i + 1 >= args.size())
                return Fail(a + " needs a value\n" + kUsage);
            (a == "--chart" ? chartFile : fontFile) = args[++i];
            continue;
        }
        if (a.size() > 1 && a[0] == '-')
            return Fail("unknown option '" + a + "'\n" + kUsage);
        files.push_back(a);
    }
    if (files.empty())
        return Fail(std::string("no analytics files given\n") + kUsage);

    std::string error;
    auto db = tools::FunnelDatabase::Open(error);
    if (!db)
        return Fail(error);
    std::vector<std::string> problems;
    for (const std::string& file : files) {
        if (!db->AddFile(file, file, problems)) {
            for (const std::string& p : problems)
                std::cerr << p << "\n";
            return Fail("cannot load '" + file + "'");
        }
    }
    for (const std::string& p : problems)
        std::cerr << p << "\n";
    std::vector<tools::FunnelRow> rows;
    if (!db->Funnel(rows, error))
        return Fail(error);
    std::cout << tools::FormatFunnelTable(rows);
    if (!chartFile.empty()) {
        std::string font;
        if (!ReadFile(fontFile, font))
            std::cerr << "funnel: cannot read the font '" << fontFile
                      << "': the chart has no labels\n";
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
