// The level funnel: which analytics lines load and what the funnel query makes
// of them (players who retry, stop or skip levels), the chart's bars against the
// counts, and the tool on the lines the level check writes with losses spliced in.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tools/funnel/FunnelChart.h"
#include "tools/funnel/LevelFunnel.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;
using tools::FunnelDatabase;
using tools::FunnelRow;

// Line("Start", 3) gives {"status":"Start","progression":"Level_3","score":0} and a newline. It
// names no player, so the lines count for the player passed to AddLines.
std::string Line(const char* status, int level) {
    return std::string("{\"status\":\"") + status + "\",\"progression\":\"Level_" +
           std::to_string(level) + "\",\"score\":0}\n";
}

// The lines of a player who plays `levels` in order, losing `losses[level]` times first.
std::string Player(int first, int last, std::vector<std::pair<int, int>> losses = {}) {
    std::string lines;
    for (int level = first; level <= last; ++level) {
        for (const auto& [at, times] : losses) {
            // The level test sits in the loop condition, so an entry for another level adds
            // nothing. Player(0, 3, {{1, 2}}) writes two lines for each of levels 0, 2 and 3 and
            // six for level 1: Start and Fail twice, then Start and Complete.
            for (int i = 0; at == level && i < times; ++i)
                lines += Line("Start", level) + Line("Fail", level);
        }
        lines += Line("Start", level) + Line("Complete", level);
    }
    return lines;
}

FunnelDatabase OpenDatabase() {
    std::string error;
    auto db = FunnelDatabase::Open(error);
    EXPECT_TRUE(db) << error;
    // The database is moved out of the optional, so the caller owns it and each test works on one
    // of its own.
    return std::move(*db);
}

std::vector<FunnelRow> FunnelOf(FunnelDatabase& db) {
    std::vector<FunnelRow> rows;
    std::string error;
    EXPECT_TRUE(db.Funnel(rows, error)) << error;
    return rows;
}

TEST(FunnelLinesTest, EachLineLoadsOrIsNamedWithItsFault) {
    struct Case {
        const char* line;
        const char* problem;  // empty: loads
    };
    // The cases come in pairs around a limit where there is one: 9223372036854775807, the largest
    // signed 64-bit number, loads as a level and one more is refused. A line of spaces counts as
    // blank and is no fault, an unknown field is ignored, and a key given twice is refused even
    // inside a nested object.
    const Case cases[] = {
        {R"({"status":"Start","progression":"Level_3","score":0})", ""},
        {R"({"status":"Fail","progression":"Level_3"})", ""},
        {R"({"status":"Complete","progression":"Tutorial","score":5})", ""},
        {R"({"status":"Start","progression":"Level_3","score":0,"player":"p9"})", ""},
        {"   ", ""},
        {R"({"status":"Start","progression":"Level_3","score":0)", "expected a JSON object"},
        {R"(["Start","Level_3"])", "expected a JSON object"},
        {R"({"status":"Undefined","progression":"Level_3"})", "field 'status'"},
        {R"({"status":3,"progression":"Level_3"})", "field 'status'"},
        {R"({"status":"Start"})", "field 'progression'"},
        {R"({"status":"Start","progression":7})", "field 'progression'"},
        {R"({"status":"Start","progression":"Level_3","score":1.5})", "field 'score'"},
        {R"({"status":"Start","progression":"Level_3","player":""})", "field 'player'"},
        {R"({"status":"Start","progression":"Level_9223372036854775807"})", ""},
        {R"({"status":"Start","progression":"Level_9223372036854775808"})",
         "field 'progression': expected a level number of at most 9223372036854775807"},
        {R"({"status":"Start","progression":"Level_3","status":"Fail"})",
         "field 'status': given twice"},
        {R"({"status":"Start","progression":"Level_3","extra":{"a":1,"a":2}})",
         "field 'a': given twice"},
        {R"({"status":"Start","progression":"Level_3","seq":-1})", "field 'seq'"},
        {R"({"status":"Start","progression":"Level_3","seq":9223372036854775807})", ""},
        {R"({"status":"Start","progression":"Level_3","seq":2.5})", "field 'seq'"},
    };
    for (const Case& c : cases) {
        // A new database for each case keeps the row count below about this line alone.
        FunnelDatabase db = OpenDatabase();
        std::vector<std::string> problems;
        // The empty line in front makes the tested line number 2, which shows that blank lines are
        // counted in the reported position. The "\r\n" at the end shows that a carriage return
        // does not spoil a good line.
        ASSERT_TRUE(db.AddLines(std::string("\n") + c.line + "\r\n", "a.jsonl", "p1", problems));
        if (std::string(c.problem).empty()) {
            // The message is evaluated only when the expectation fails, and then there is at least
            // one problem for front() to return.
            EXPECT_TRUE(problems.empty()) << c.line << ": " << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.line;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the file name and line number.
        EXPECT_EQ(problems[0].rfind("a.jsonl:2: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(db.RowCount(), 0) << c.line;
    }
}

TEST(FunnelQueryTest, CountsRetriesAndTheShareThatGoesOn) {
    FunnelDatabase db = OpenDatabase();
    std::vector<std::string> problems;
    // Four players: one through levels 0-3 with two losses at 1; one who stops
    // after winning 1; one who loses 2 and stops; one whose lines name the player
    // and who started at level 2 (a later level reached without the ones before).
    ASSERT_TRUE(db.AddLines(Player(0, 3, {{1, 2}}), "a", "a", problems));
    ASSERT_TRUE(db.AddLines(Player(0, 1), "b", "b", problems));
    ASSERT_TRUE(db.AddLines(Player(0, 1) + Line("Start", 2) + Line("Fail", 2), "c", "c", problems));
    std::string named;
    for (const std::string& l : {Line("Start", 2), Line("Complete", 2), Line("Start", 3)})
        named += l.substr(0, l.size() - 2) + ",\"player\":\"d\"}\n";
    // The player named in a line wins over the "file-d" given for the file. Only the Bonus line,
    // which names nobody, falls back to "file-d", and it must not add a player to any level.
    ASSERT_TRUE(db.AddLines(named + "{\"status\":\"Start\",\"progression\":\"Bonus\"}\n", "d.jsonl",
                            "file-d", problems));
    ASSERT_TRUE(problems.empty()) << problems.front();

    const std::vector<FunnelRow> rows = FunnelOf(db);
    ASSERT_EQ(rows.size(), 4u);  // the "Bonus" progression is no level
    struct Expected {
        int level;
        long long starts, completes, fails, players;
        double wentOn;
        double attempts;  // 0: none
    };
    // Level 1 has three starts from a and one each from b and c, so 5 starts for 3 completions
    // give 5/3 attempts. Of its three players a and c also reached level 2, hence 2/3 went on. At
    // level 2 the players are a, c and d; a and d reached level 3, and 3 starts for 2 completions
    // give 1.5. Player d does not count at levels 0 and 1, where it has no lines.
    const Expected expected[] = {
        {0, 3, 3, 0, 3, 1.0, 1.0},
        {1, 5, 3, 2, 3, 2.0 / 3.0, 5.0 / 3.0},
        {2, 3, 2, 1, 3, 2.0 / 3.0, 1.5},
        {3, 2, 1, 0, 2, 0.0, 2.0},
    };
    // Rows are matched by position, so they must come in ascending level order. The size check
    // above keeps the index within the four expected entries.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = expected[i];
        const FunnelRow& r = rows[i];
        EXPECT_EQ(r.level, e.level);
        EXPECT_EQ(r.starts, e.starts) << "level " << e.level;
        EXPECT_EQ(r.completes, e.completes) << "level " << e.level;
        EXPECT_EQ(r.fails, e.fails) << "level " << e.level;
        EXPECT_EQ(r.players, e.players) << "level " << e.level;
        EXPECT_DOUBLE_EQ(r.wentOn, e.wentOn) << "level " << e.level;
        // A missing ratio is read as 0.0 to fit the table, a value no real ratio can take, since a
        // completed level here has at least one start.
        EXPECT_DOUBLE_EQ(r.attemptsPerCompletion.value_or(0.0), e.attempts) << "level " << e.level;
    }
}

TEST(FunnelQueryTest, ALevelNobodyCompletedHasNoAttemptsPerCompletion) {
    FunnelDatabase db = OpenDatabase();
    std::vector<std::string> problems;
    ASSERT_TRUE(
        db.AddLines(Line("Start", 4) + Line("Fail", 4) + Line("Start", 4), "a", "a", problems));
    const std::vector<FunnelRow> rows = FunnelOf(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].starts, 2);
    EXPECT_EQ(rows[0].players, 1);
    // With no completions there is nothing to divide the 2 starts by, so the value is absent
    // rather than zero or infinite.
    EXPECT_FALSE(rows[0].attemptsPerCompletion);
    // The columns searched for are level 4, 2 starts, 0 completions, 1 fail and 1 player; the
    // spaces are part of the match, so the alignment is checked too.
    EXPECT_NE(tools::FormatFunnelTable(rows).find("    4        2          0       1        1"),
              std::string::npos)
        << tools::FormatFunnelTable(rows);
}

TEST(FunnelQueryTest, LevelNumbersPastThirtyTwoBitsKeepTheirNumbers) {
    FunnelDatabase db = OpenDatabase();
    std::vector<std::string> problems;
    std::string lines;
    // The numbers are the largest signed and the largest unsigned 32-bit values, each followed by
    // the next one up. Storing a level in 32 bits would wrap or merge some of them, and then the
    // rows below would differ.
    for (const char* n : {"2147483647", "2147483648", "4294967295", "4294967296"})
        lines += std::string(R"({"status":"Start","progression":"Level_)") + n + "\"}\n";
    ASSERT_TRUE(db.AddLines(lines, "a", "a", problems));
    const std::vector<FunnelRow> rows = FunnelOf(db);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].level, 2147483647LL);
    EXPECT_EQ(rows[1].level, 2147483648LL);
    EXPECT_EQ(rows[2].level, 4294967295LL);
    EXPECT_EQ(rows[3].level, 4294967296LL);
    // The newline right before the number shows that the wide level is printed whole at the start
    // of its row.
    EXPECT_NE(tools::FormatFunnelTable(rows).find("\n4294967296  "), std::string::npos)
        << tools::FormatFunnelTable(rows);
}

TEST(FunnelQueryTest, ALineSentTwiceCountsOnce) {
    // A retried batch reaches the lines twice, with the same player and seq; the
    // same report made again by the game has a seq of its own and counts again.
    FunnelDatabase db = OpenDatabase();
    std::vector<std::string> problems;
    const std::string start = R"({"player":"p","seq":0,"status":"Start","progression":"Level_2"})";
    const std::string again = R"({"player":"p","seq":1,"status":"Start","progression":"Level_2"})";
    ASSERT_TRUE(db.AddLines(start + "\n" + start + "\n" + again + "\n", "a", "a", problems));
    // The same line arrives in another file under another fallback player, but it names player p
    // and seq 0 itself, so it is still a repeat. What counts is seq 0 and seq 1: two starts by one
    // player.
    ASSERT_TRUE(db.AddLines(start + "\n", "b", "b", problems));
    const std::vector<FunnelRow> rows = FunnelOf(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].starts, 2);
    EXPECT_EQ(rows[0].players, 1);
}

TEST(FunnelChartTest, BarsStandAsTallAsTheirCountsInTheirColours) {
    // The starts are 4, 2 and 1, each half of the one before, so the bar heights can be compared
    // exactly without knowing the scale of the chart.
    std::vector<FunnelRow> rows(3);
    rows[0] = {0, 4, 4, 0, 4, 0.5, 1.0};
    rows[1] = {1, 2, 1, 1, 2, 1.0, 2.0};
    rows[2] = {2, 1, 0, 1, 1, 0.0, std::nullopt};
    const tools::FunnelChartLayout layout = tools::LayOutFunnelChart(rows);
    const tools::PixelCanvas chart = tools::DrawFunnelChart(rows, "");
    ASSERT_EQ(chart.Width(), layout.width);
    // Vertical positions grow downwards, so y0 is the top edge and y1 the bottom one.
    const auto height = [](const tools::ChartRect& r) { return r.y1 - r.y0; };
    const auto& g = layout.groups;
    EXPECT_GT(height(g[0].starts), 0);
    EXPECT_EQ(height(g[0].starts), 2 * height(g[1].starts));
    EXPECT_EQ(height(g[1].starts), 2 * height(g[2].starts));
    EXPECT_EQ(height(g[1].completes), height(g[1].fails));
    EXPECT_EQ(height(g[2].completes), 0);
    EXPECT_EQ(g[1].wentOnY, layout.plot.y0);  // everyone went on: the top of the plot
    // A share of 0.0 puts the point on the bottom edge of the plot, as 1.0 puts it on the top
    // edge.
    EXPECT_EQ(g[2].wentOnY, layout.plot.y1);
    const auto colourIn = [&](const tools::ChartRect& r) {
        // The sample is taken in the middle of the bar's width and two pixels above its bottom
        // edge, so it lands inside even a short bar. For a bar of no height it reads what lies
        // just above the bottom edge, which the last check relies on.
        const tools::Rgb c = chart.At((r.x0 + r.x1) / 2, r.y1 - 2);
        // Vectors of int can be compared by EXPECT_EQ and are printed as numbers when they differ.
        return std::vector<int>{c.r, c.g, c.b};
    };
    const auto rgb = [](tools::Rgb c) { return std::vector<int>{c.r, c.g, c.b}; };
    EXPECT_EQ(colourIn(g[0].starts), rgb(tools::kStartsColour));
    EXPECT_EQ(colourIn(g[0].completes), rgb(tools::kCompletesColour));
    EXPECT_EQ(colourIn(g[1].fails), rgb(tools::kFailsColour));
    EXPECT_NE(colourIn(g[0].fails), rgb(tools::kFailsColour));  // no fails: no bar
}

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up in
// the checks made on the text.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbers of one level's row in the printed table.
std::vector<std::string> RowOf(const std::string& table, int level) {
    // Splits each line at white space and returns the first one whose first cell is the level
    // number, so column widths do not matter here. Headings do not match a number, and a level
    // that is not in the table gives an empty row, which fails the comparison in the caller.
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::vector<std::string> row;
        for (std::string cell; cells >> cell;)
            row.push_back(cell);
        if (!row.empty() && row[0] == std::to_string(level))
            return row;
    }
    return {};
}

TEST(FunnelToolTest, TheLevelCheckLinesWithScriptedLossesMakeTheTableAndTheChart) {
    TempDir dir;
    const std::string sim = RUNNER_SIM;
    // The built-in player through every level, and a second player who starts at
    // level 5, never steers and loses it.
    auto run = RunProcess(sim + " --autoplay --levels 0-19 --events " + dir.File("check.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunProcess(sim + " --data " + dir.Path() + " --from-level 5 --seconds 35 --input " +
                     RUNNER_FIXTURES_DIR + "/scripts/hold_middle.txt --events " +
                     dir.File("loser.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A third player: the level check's first eight levels with that loss spliced
    // in before level 5 is won, then a broken line.
    std::istringstream check(ReadAll(dir.File("check.jsonl")));
    std::string spliced;
    int line = 0;
    // Sixteen lines are eight levels of two lines each, Start and Complete, for levels 0 to 7.
    for (std::string l; std::getline(check, l) && line < 16; ++line) {
        if (line == 10)
            spliced += ReadAll(dir.File("loser.jsonl"));
        spliced += l + "\n";
    }
    // The spliced part has 16 lines and the two of the loss, so the broken line is number 19, as
    // the error message must say.
    dir.Write("retry.jsonl", spliced + "{\"status\":\"Start\"\n");

    run = RunProcess(std::string(FUNNEL) + " --chart " + dir.File("funnel.png") + " " +
                     dir.File("check.jsonl") + " " + dir.File("loser.jsonl") + " " +
                     dir.File("retry.jsonl"));
    // A skipped line gives status 1, yet the table and the chart are still made from the lines
    // that loaded.
    EXPECT_EQ(run.exitCode, 1) << run.err;  // one line skipped
    EXPECT_NE(run.err.find("retry.jsonl:19: expected a JSON object"), std::string::npos) << run.err;
    using Row = std::vector<std::string>;
    EXPECT_EQ(RowOf(run.out, 0), (Row{"0", "2", "2", "0", "2", "100%", "1.00"})) << run.out;
    // Level 5 gets one start from the first player, one from the loser and two from the retrying
    // one: 4 starts, 2 completions and 2 fails. Two of the three players went on, shown as 67%,
    // and 4 starts for 2 completions give 2.00.
    EXPECT_EQ(RowOf(run.out, 5), (Row{"5", "4", "2", "2", "3", "67%", "2.00"})) << run.out;
    // The third player's lines end at level 7, so only one of two players goes on. At level 19,
    // the last one played, nobody can, hence 0% in the row below.
    EXPECT_EQ(RowOf(run.out, 7), (Row{"7", "2", "2", "0", "2", "50%", "1.00"})) << run.out;
    EXPECT_EQ(RowOf(run.out, 19), (Row{"19", "1", "1", "0", "1", "0%", "1.00"})) << run.out;
    // A PNG file begins with one non-text byte followed by the letters PNG, so the comparison
    // starts at the second byte.
    EXPECT_EQ(ReadAll(dir.File("funnel.png")).substr(1, 3), "PNG");
}

TEST(FunnelToolTest, BadArgumentsAndUnreadableFilesStopWithStatusTwo) {
    TempDir dir;
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"", "no analytics files given"},
        {"--chart", "--chart needs a value"},
        {"--frobnicate x.jsonl", "unknown option '--frobnicate'"},
        {"/no/such/file.jsonl", "cannot read '/no/such/file.jsonl'"},
        {dir.Path(), "'" + dir.Path() + "' is a folder, not a file of analytics lines"},
        {dir.File("fifo.jsonl"),
         "'" + dir.File("fifo.jsonl") + "' is not a regular file (a FIFO, a socket or a device)"},
        {"/dev/zero", "'/dev/zero' is not a regular file"},
    };
    // The cases hold only the path of the FIFO, so it can be created after them, as long as it
    // exists before the first run.
    ASSERT_EQ(mkfifo(dir.File("fifo.jsonl").c_str(), 0600), 0);
    for (const Case& c : cases) {
        // A FIFO without a writer would block a reader and /dev/zero has no end. If the tool tried
        // to read either, timeout would stop it with a status other than 2 and the case would
        // fail.
        const auto run = RunProcess("timeout 60 " + std::string(FUNNEL) + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    }
    // Printing the query needs no analytics files, so the call that lacks them succeeds here,
    // unlike the first case above.
    const auto query = RunProcess(std::string(FUNNEL) + " --query");
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_NE(query.out.find("FROM progression_events"), std::string::npos) << query.out;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro of its own, Clang through __has_feature. That test is
// nested in a second #if because a preprocessor without __has_feature could not parse the call in
// a shared condition.
#define RUNNER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_ADDRESS_SANITIZER 1
#endif
#endif

TEST(FunnelToolTest, MemoryStaysFlatWhateverTheInputSize) {
#ifdef RUNNER_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // 11 MB of lines under a 32 MB address-space limit: a reader that holds the
    // file twice and the table in memory runs out.
    TempDir dir;
    {
        // The inner scope closes the stream, which writes out what is still buffered before the
        // tool opens the file.
        std::ofstream out(dir.File("many.jsonl"));
        for (int i = 0; i < 200000; ++i)
            out << R"({"player":"p)" << i % 1000 << R"(","status":"Start","progression":"Level_)"
                << i % 40 << "\",\"score\":0}\n";
    }
    // The shell's ulimit -v counts in kilobytes, so 32768 is 32 MB. The limit is passed on to the
    // tool that the same shell starts.
    const auto run =
        RunProcess("ulimit -v 32768 && " + std::string(FUNNEL) + " " + dir.File("many.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Every fortieth line is for level 39, so 200000 lines give 5000 starts. Since 40 divides
    // 1000, the same 25 of the 1000 players come up there each time, and their repeated lines all
    // count because they carry no seq. Nothing was completed, hence the dash for attempts, and
    // there is no level 40 to go on to.
    EXPECT_EQ(RowOf(run.out, 39),
              (std::vector<std::string>{"39", "5000", "0", "0", "25", "0%", "-"}))
        << run.out;
#endif
}

}  // namespace
