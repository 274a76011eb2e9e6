// The player's progress under faults, as a player meets them: a second copy of the
// game on the same data folder, a save file held by another program at start-up,
// a damaged save file, numbers no game could have saved; and replays beside them
// (played from memory, recorded from the record the game played from).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "apps/common/DataFolderLock.h"
#include "tests/support/Process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

// The extra options go last on the command line, after the folder and the one-second run. Each
// call starts a new process, so what one run leaves for the next can only pass through the data
// folder.
ProcessResult Sim(const TempDir& data, const std::string& extra = "") {
    return RunProcess(std::string(RUNNER_SIM) + " --data " + data.Path() + " --seconds 1 " + extra);
}

// A failed ASSERT returns from this helper alone: the test is marked as failed, but the caller
// carries on with its next line.
void Exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
}

// Writes a save file holding `record` under "PlayerData", as the game makes it.
void WriteSave(const TempDir& data, const std::string& record) {
    // Opening creates the file when it is missing, so the folder needs no save beforehand. The
    // CREATE TABLE below has no IF NOT EXISTS, which limits this helper to one call per folder.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data.File("save.db").c_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    // The record is pasted between single quotes without escaping, so it must not contain a single
    // quote itself. JSON, with its double quotes, fits.
    Exec(db, "INSERT INTO kv VALUES('PlayerData', '" + record + "')");
    sqlite3_close(db);
}

// Gives "(none)" whenever there is no record to read: the file cannot be opened or is locked, the
// table is missing, or the table has no such row. A test can therefore compare one string without
// caring which of these happened.
std::string StoredRecord(const TempDir& data) {
    sqlite3* db = nullptr;
    std::string value = "(none)";
    if (sqlite3_open(data.File("save.db").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'PlayerData'", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The column text belongs to the statement, so it is copied into the string before this
        // call frees it. Finalizing a null statement, left by a failed prepare, does nothing.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return value;
}

// The search resumes one character after the start of each match, so overlapping matches count:
// "aa" is found twice in "aaa".
long Count(const std::string& text, const std::string& part) {
    long n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(SaveSafetyTest, ASecondGameOnTheDataFolderIsRefusedNamingTheProcessThatHoldsIt) {
    TempDir data;
    std::string error;
    // Held until the end of the test, so this process is the "first game" and its own pid is the
    // one the message below must name.
    const auto lock = app::DataFolderLock::Acquire(data.Path(), error);
    ASSERT_NE(lock, nullptr) << error;
    // Even the process that already holds the lock is refused a second one.
    EXPECT_EQ(app::DataFolderLock::Acquire(data.Path(), error), nullptr);

    const ProcessResult second = Sim(data);
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_EQ(second.err, "runner-sim: the data folder '" + data.Path() +
                              "' is in use by process " + std::to_string(getpid()) +
                              " (another copy of the game?): close it or choose another folder "
                              "with --data\n")
        << "the problem alone, no word of the scene";
    EXPECT_EQ(StoredRecord(data), "(none)") << "the refused game wrote nothing";
}

// One of two processes racing for the lock of `folder`: waits for `go` to close,
// takes the lock and writes "won" to `result` (then holds it until `done`
// closes), or writes the refusal.
[[noreturn]] void Contend(const std::string& folder, int go, int result, int done) {
    char byte = 0;
    // Nothing is ever written to this pipe, so the read blocks until the last write end closes and
    // then returns 0. One close in the parent thus releases both contenders together.
    static_cast<void>(read(go, &byte, 1));
    std::string error;
    auto lock = app::DataFolderLock::Acquire(folder, error);
    const std::string said = lock ? std::string("won") : error;
    static_cast<void>(write(result, said.data(), said.size()));
    // The parent reads each result up to end of file. Without this close the winner would wait for
    // `done` while the parent waited for the winner, and neither would move.
    close(result);
    if (lock)
        static_cast<void>(read(done, &byte, 1));
    // Leaves without running destructors or exit handlers, which the forked child inherited from
    // the test process, and without returning into the test body. The winner's lock lasts until
    // here.
    _exit(0);
}

// Two games start at the same moment on a folder whose lock file holds the pid of
// a game long gone: the refused one names the one that holds the lock, never the
// old pid or no pid.
TEST(SaveSafetyTest, OfTwoGamesStartingAtOnceTheRefusedOneNamesTheOther) {
    TempDir data;
    for (int race = 0; race < 100; ++race) {
        {
            // The old pid is put back before every race, since the previous winner may have
            // replaced it. The inner scope closes the stream, so the text is on disk before the
            // children start.
            std::ofstream stale(data.File("instance.lock"), std::ios::trunc);
            stale << "99999999\n";
        }
        // `go` and `done` are shared by both children as start and stop signals; each child has
        // its own `results` pipe.
        int go[2], done[2], results[2][2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(done), 0);
        pid_t pids[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(pipe(results[i]), 0);
            pids[i] = fork();
            ASSERT_GE(pids[i], 0);
            if (pids[i] == 0) {
                // A child that kept its copies of these write ends would hold its own `go` and
                // `done` pipes open and never see them close.
                close(go[1]);
                close(done[1]);
                close(results[i][0]);
                Contend(data.Path(), go[0], results[i][1], done[0]);
            }
            // Closed before the next fork, so the second child does not inherit the first one's
            // write end. Otherwise the first result would not reach end of file while the second
            // child lived.
            close(results[i][1]);
        }
        close(go[0]);
        close(done[0]);
        close(go[1]);  // both go
        std::string said[2];
        // The winner still holds the lock while both results are read, so the other attempt is
        // sure to meet a living holder.
        for (int i = 0; i < 2; ++i) {
            char buffer[512];
            for (ssize_t n; (n = read(results[i][0], buffer, sizeof buffer)) > 0;)
                said[i].append(buffer, static_cast<std::size_t>(n));
            close(results[i][0]);
        }
        // Only now may the winner exit. Closing this earlier could free the lock before the other
        // process had tried, and both would win.
        close(done[1]);
        for (const pid_t pid : pids)
            waitpid(pid, nullptr, 0);
        // If the first did not win, the second is taken as the winner, and the assertion below
        // catches the case where both were refused. If both won, the search for the refusal text
        // fails instead. The space after the pid keeps 123 from matching 1234.
        const int winner = said[0] == "won" ? 0 : 1;
        ASSERT_EQ(said[winner], "won") << "race " << race << ": " << said[0] << " / " << said[1];
        EXPECT_NE(
            said[1 - winner].find("is in use by process " + std::to_string(pids[winner]) + " "),
            std::string::npos)
            << "race " << race << ": " << said[1 - winner];
    }
}

TEST(SaveSafetyTest, TheLockGoesWithTheGameSoTheNextOneStarts) {
    TempDir data;
    ASSERT_EQ(Sim(data).exitCode, 0);
    // A lock left behind by the first run would make this one exit with 2, as a refused game does.
    const ProcessResult next = Sim(data);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    std::string error;
    EXPECT_NE(app::DataFolderLock::Acquire(data.Path(), error), nullptr) << error;
}

TEST(SaveSafetyTest, ASaveFileHeldByAnotherProgramAtStartUpPlaysOnAndLeavesTheProgressAlone) {
    TempDir data;
    const std::string progress = R"({"level":5,"totalStars":0,"money":0,"lastEarned":0,"keys":0})";
    WriteSave(data, progress);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(data.File("save.db").c_str(), &holder), SQLITE_OK);
    // Takes the exclusive lock at once rather than at the first write, so the game can neither
    // read nor write the file for its whole run.
    Exec(holder, "BEGIN EXCLUSIVE");
    const ProcessResult run = Sim(data);
    // The lock must be released before the record is read back, or StoredRecord would return
    // "(none)".
    Exec(holder, "COMMIT");
    sqlite3_close(holder);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("database is locked"), std::string::npos) << run.out;
    // A file that cannot be read for now must not be taken for an empty one, which would start a
    // new game over the stored level 5.
    EXPECT_EQ(run.out.find("NEW GAME STARTED"), std::string::npos) << run.out;
    EXPECT_EQ(StoredRecord(data), progress);
}

TEST(SaveSafetyTest, ADamagedSaveFileIsKeptBesideItReportedOnceAndAFreshGameStarts) {
    // "text" is a file that is no database at all; "schema" is a valid database without the table
    // the game reads.
    for (const char* damage : {"text", "schema"}) {
        SCOPED_TRACE(damage);
        TempDir data;
        if (std::string(damage) == "text") {
            data.Write("save.db", "level=7\n");
        } else {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(data.File("save.db").c_str(), &db), SQLITE_OK);
            Exec(db, "CREATE TABLE scores(name TEXT, points INT)");
            sqlite3_close(db);
        }
        const std::string before = data.Read("save.db");
        const ProcessResult first = Sim(data);
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(data.Read("save.db.damaged.1"), before);
        EXPECT_EQ(Count(first.out, "save.db.damaged.1"), 1) << first.out;
        EXPECT_NE(first.out.find("[info] NEW GAME STARTED"), std::string::npos);
        EXPECT_EQ(StoredRecord(data),
                  R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");

        // By now save.db is a good file again, so the second run has nothing to report although
        // the damaged copy still lies in the folder.
        const ProcessResult second = Sim(data);
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(second.out.find("damaged"), std::string::npos) << second.out;
    }
}

TEST(SaveSafetyTest, ALevelAtThe32BitLimitIsReportedAndTheFirstLevelIsShown) {
    TempDir data;
    // 2147483647 is the largest 32-bit signed integer, so adding one to it, as the shown number
    // does (level 0 reads "LEVEL 1"), would overflow. The record also lacks three members, which
    // come back as 0, while the valid `keys` keeps its 2.
    WriteSave(data, R"({"level":2147483647,"keys":2})");
    const ProcessResult run = Sim(data, "--dump-at 1 --dump " + data.File("dump.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("member 'level' is 2147483647, expected 0 to 100000000"),
              std::string::npos)
        << run.out;
    const nlohmann::json dump = nlohmann::json::parse(data.Read("dump.jsonl"));
    // Stays empty if no object has that path, so a missing label fails the comparison too.
    std::string shown;
    for (const nlohmann::json& object : dump["objects"])
        if (object["path"] == "UI/Gameplay/LevelText")
            shown = object["text"];
    EXPECT_EQ(shown, "LEVEL 1");
    EXPECT_EQ(StoredRecord(data),
              R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":2})");
}

TEST(SaveSafetyTest, AReplayPlaysFromMemoryWhileAnotherGameHoldsTheDataFolder) {
    TempDir data;
    TempDir work;
    // Recorded before the lock is taken, since a normal game would be refused afterwards. The
    // recording goes to a second folder, apart from the locked one.
    ASSERT_EQ(Sim(data, "--record " + work.File("r.txt")).exitCode, 0);
    std::string error;
    const auto lock = app::DataFolderLock::Acquire(data.Path(), error);
    ASSERT_NE(lock, nullptr) << error;
    const ProcessResult replay = RunProcess(std::string(RUNNER_SIM) + " --data " + data.Path() +
                                            " --replay " + work.File("r.txt"));
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
}

TEST(SaveSafetyTest, ARecordingStartsFromTheRecordTheGamePlayedFromAndPlaysAgain) {
    struct Case {
        const char* stored;
        const char* header;
    };
    for (const Case c : {
             // Three outcomes: text that is not JSON gives "none"; a level out of range becomes 0
             // and the record is written out with all its members; a valid record is copied as
             // stored, without filling in the members it lacks.
             Case{"level=7", "# save none"},
             Case{R"({"level":-3,"keys":2})",
                  R"(# save {"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":2})"},
             Case{R"({"level":4,"keys":1})", R"(# save {"level":4,"keys":1})"},
         }) {
        SCOPED_TRACE(c.stored);
        TempDir data;
        WriteSave(data, c.stored);
        const ProcessResult run = Sim(data, "--record " + data.File("r.txt"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The added line break makes the header match to the end of its line, so extra members
        // after the expected text would fail.
        EXPECT_NE(data.Read("r.txt").find(std::string(c.header) + "\n"), std::string::npos)
            << data.Read("r.txt").substr(0, 200);
        const ProcessResult replay =
            RunProcess(std::string(RUNNER_SIM) + " --replay " + data.File("r.txt"));
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
    }
}

}  // namespace
