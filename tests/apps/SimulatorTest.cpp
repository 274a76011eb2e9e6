// The simulator as a user runs it: a separate process with arguments and files.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// Joins the program and its arguments into one command string. Nothing is quoted here, so an
// argument containing a space would need its own quotes.
std::string Sim(const std::string& args) {
    return std::string(RUNNER_SIM) + " " + args;
}

// The data folder is a temporary one, so the run neither reads nor changes saves kept elsewhere.
// The second dump is due at 2 seconds, just where the run ends, so this also checks that a dump at
// the last moment is still written.
TEST(SimulatorTest, RunsTheShippedSceneForItsSecondsAndExitsZero) {
    TempDir data;
    const auto r = RunProcess(Sim("--data " + data.Path() + " --seconds 2 --dump-at 1,2 --dump " +
                                  data.File("dump.jsonl")));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string dump = data.Read("dump.jsonl");
    // Each dump is one line of the file, so two dump times give two newlines.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2);
    EXPECT_NE(dump.find("\"path\":\"Cameras/CameraRig/Camera\""), std::string::npos) << dump;
}

TEST(SimulatorTest, ACuesFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    TempDir data;
    // The cues path is the data folder itself: a directory cannot be opened for writing as a file,
    // whatever permissions the test runs with.
    const auto r = RunProcess(Sim("--data " + data.Path() + " --seconds 1 --cues " + data.Path()));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot open the cues file '" + data.Path() + "'"), std::string::npos)
        << r.err;
}

TEST(SimulatorTest, AnUnknownFieldInTheSceneStopsTheRunNamingFileAndField) {
    TempDir content;
    std::filesystem::create_directories(content.Path() + "/scenes");
    // The scene is as small as the error needs: one named object with one component whose field
    // name is unknown. The message must give the file relative to the content folder, then the
    // object, then the component and field.
    content.Write("scenes/Main.scene.json", R"({"type": "Scene", "objects": [
        {"name": "Cam", "components": [{"type": "Camera", "fieldOfVision": 60}]}]})");
    const auto r = RunProcess(Sim("--content " + content.Path() + " --data " + content.File("d")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("scenes/Main.scene.json: object 'Cam': field 'Camera.fieldOfVision': "
                         "unknown field"),
              std::string::npos)
        << r.err;
}

TEST(SimulatorTest, AMalformedScriptLineStopsTheRunNamingTheLine) {
    TempDir dir;
    // The first line is valid, so the number in the message has to point at the second.
    dir.Write("input.txt", "0.5 down 100 100\n1.0 wiggle 1 2\n");
    const auto r = RunProcess(Sim("--data " + dir.File("d") + " --input " + dir.File("input.txt")));
    EXPECT_EQ(r.exitCode, 2);
    // The script is passed by its full temporary path; searching for the end of that path keeps
    // the check free of the folder's name.
    EXPECT_NE(r.err.find("input.txt:2: unknown command 'wiggle'"), std::string::npos) << r.err;
}

// Runs a second simulator program on the click fixtures. The content folder is already set here,
// so callers pass just the remaining arguments.
std::string SimWithTestTypes(const std::string& args) {
    return std::string(SIM_WITH_TEST_TYPES) + " --content " + RUNNER_FIXTURES_DIR + "/click " +
           args;
}

// The button is clicked once by component field and once by scene path. Both clicks must reach the
// same handler, whose count goes from 1 to 2.
TEST(SimulatorTest, AScriptClicksAButtonByFieldAndByPathAndTypesIntoAField) {
    TempDir dir;
    dir.Write("input.txt",
              "0.5 click ClickProbe.button\n"
              "1.0 text ClickProbe.field 100 50 100\n"
              "1.5 click Canvas/Play\n");
    // The dump times fall around the script's steps: 0.75 comes after the click at 0.5 and before
    // the typing at 1.0, and 2 comes after the click at 1.5. Moving a step across a dump time
    // changes the label texts expected below.
    const auto r = RunProcess(SimWithTestTypes("--data " + dir.File("d") + " --seconds 2 --input " +
                                               dir.File("input.txt") + " --dump-at 0.75,2 --dump " +
                                               dir.File("dump.jsonl")));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each click runs the code handler, then the button's authored call.
    const std::string authored = "[info] [CallProbe] caller.Say(play pressed)";
    const std::size_t first = r.out.find("[info] [ClickProbe] clicked 1");
    const std::size_t firstCall = r.out.find(authored);
    const std::size_t typed = r.out.find("[info] [ClickProbe] typed 100 50 100");
    const std::size_t second = r.out.find("[info] [ClickProbe] clicked 2");
    // The authored call prints the same words each time, so the search for the second one starts
    // just past the first.
    const std::size_t secondCall = r.out.find(authored, firstCall + 1);
    // Checked apart from the order, because npos is the largest value of its type: a missing last
    // line would still pass as coming after the others.
    for (const std::size_t at : {first, firstCall, typed, second, secondCall})
        EXPECT_NE(at, std::string::npos) << r.out;
    EXPECT_TRUE(first < firstCall && firstCall < typed && typed < second && second < secondCall)
        << r.out;
    EXPECT_EQ(r.out.find(authored, secondCall + 1), std::string::npos) << "one call per click";
    // The console label's text at each dump; objects without a label carry no text.
    std::istringstream lines(dir.Read("dump.jsonl"));
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json doc = nlohmann::json::parse(line);
        for (const auto& object : doc["objects"]) {
            if (object["path"] == "Canvas/Console")
                texts.push_back(object["text"]);
            // An object without a label must leave the key out altogether; an empty string would
            // fail here.
            if (object["path"] == "Marker") {
                EXPECT_FALSE(object.contains("text"));
            }
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"clicked 1", "clicked 2"}));
}

TEST(SimulatorTest, AClickTargetMissingAtItsTimeStopsTheRunNamingTheLine) {
    TempDir dir;
    dir.Write("input.txt", "0.5 tap 100 100\n2.0 click Window_Shop.buyButton\n");
    // Three seconds of running leave time for the click at 2.0 to come due; a run that ended
    // sooner might never look for its target.
    const auto r = RunProcess(
        Sim("--data " + dir.File("d") + " --seconds 3 --input " + dir.File("input.txt")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("input.txt:2: no component of type 'Window_Shop' in the scene"),
              std::string::npos)
        << r.err;
}

// Two processes share one data folder, so what the second reports can only have come from disk.
// The first starts at level 0 and is told to go up; the second gets no such argument and must
// report level 1.
TEST(ProgressStoreTest, FreshRecordIsWrittenToSaveDbAtFirstUseAndReadBackByANewProcess) {
    TempDir data;
    const auto first = RunProcess(std::string(PROGRESS_PROBE) + " " + data.Path() + " up");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("[info] NEW GAME STARTED"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("level 0"), std::string::npos);

    // The database is opened once the first process has ended, to check the stored record itself
    // and not just what the probe prints about it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data.File("save.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'PlayerData'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The whole JSON text is compared, so the order of the keys counts as well as their values.
    // The text belongs to the statement and is gone once that is finalized, so it has to be read
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                 R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    const auto second = RunProcess(std::string(PROGRESS_PROBE) + " " + data.Path());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // A second new-game line would mean the saved record was not found and a fresh one had
    // replaced it.
    EXPECT_EQ(second.out.find("NEW GAME STARTED"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("level 1"), std::string::npos) << second.out;
}

}  // namespace
