// The autoplayed level check as designers run it: runner-sim --autoplay --levels.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// Plays the given test levels (tests/fixtures/game/levels) through runner-sim and
// returns the parsed report.
nlohmann::json Check(const TempDir& dir, const std::vector<std::string>& levels,
                     const std::string& extra = "") {
    // The temporary folder becomes an overlay whose level list holds just the given names, so a
    // name's place in the vector is its level number in the run.
    std::filesystem::create_directories(dir.Path() + "/settings");
    std::string list;
    for (const std::string& level : levels) {
        // Only the first entry goes without a leading comma, which keeps the list valid JSON for
        // one name or several.
        list += (list.empty() ? "\"levels/" : ", \"levels/") + level + ".setting.json\"";
    }
    dir.Write("settings/Levels.json", R"({"type": "LevelsData", "_levels": [)" + list + "]}");
    // Five names give the range 0-4. The vector must not be empty, since size() - 1 is unsigned
    // and would wrap round to a huge number.
    const std::string command =
        std::string(RUNNER_SIM) + " --overlay " + dir.Path() + " --overlay " + RUNNER_FIXTURES_DIR +
        "/game --autoplay --levels 0-" + std::to_string(levels.size() - 1) + " --report " +
        dir.File("report.json") + " --maps " + dir.File("maps") + " " + extra;
    const auto run = RunProcess(command);
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, a missing or broken report gives a discarded value instead of
    // throwing, and contains() is then false for it.
    return nlohmann::json::parse(dir.Read("report.json"), nullptr, false);
}

TEST(LevelCheckTest, EachLevelIsPlayedInOrderAndReportedWithItsMap) {
    TempDir dir;
    const nlohmann::json report = Check(dir, {"Wall", "AxeWall", "Gap", "IronWall", "Open"});
    // Must come before the lookups below: operator[] on a const json with an absent key is
    // undefined, and so is an index past the end of an array.
    ASSERT_TRUE(report.contains("levels")) << dir.Read("report.json");
    const auto& levels = report["levels"];
    ASSERT_EQ(levels.size(), 5u);

    EXPECT_EQ(levels[0]["name"], "Wall");
    EXPECT_TRUE(levels[0]["won"]);
    EXPECT_EQ(levels[0]["wallsBroken"], 1);
    EXPECT_GT(levels[0]["timeToFinalBlock"].get<double>(), 5.0);
    // Accepts 4.95 to 5.15 seconds.
    EXPECT_NEAR(levels[0]["timeToPutOut"].get<double>(), 5.05, 0.1)
        << "a little more than 5 s of holding";

    EXPECT_TRUE(levels[1]["won"]);
    EXPECT_EQ(levels[1]["pickupsTaken"], 1) << "the axe on the way";
    EXPECT_EQ(levels[1]["wallsBroken"], 1);

    EXPECT_TRUE(levels[2]["won"]) << "steers round a wall it cannot break";
    EXPECT_EQ(levels[2]["wallsBroken"], 0);

    EXPECT_FALSE(levels[3]["won"]) << "a wall across the track with 999 points cannot be passed";
    // The level is tried three times before it is given up and the run moves on to the next one.
    // Having never reached the final block, it reports null for that time, not zero.
    EXPECT_EQ(levels[3]["attempts"], 3);
    EXPECT_EQ(levels[3]["result"], "Fail (skipped)");
    EXPECT_TRUE(levels[3]["timeToFinalBlock"].is_null());
    EXPECT_LT(levels[3]["smallestFireDistance"].get<double>(), 1.5)
        << "the fire reached the character";

    EXPECT_TRUE(levels[4]["won"]) << "the check goes on after a level it could not win";
    // Names run from level-00.png to level-04.png, so the level that was lost must have its map
    // too.
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/level-%02d.png", i);
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    }
}

// A newcomer plays each level the given number of times, each run from a fresh
// save, and the report counts the wins: an open road is always won, a wall across
// it that no hand breaks never.
TEST(LevelCheckTest, ANewcomerPlaysEachLevelItsRunsAndTheWinsAreCounted) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/settings");
    dir.Write("settings/Levels.json", R"({"type": "LevelsData", "_levels": [
        "levels/Open.setting.json", "levels/IronWall.setting.json"]})");
    const auto run = RunProcess(
        std::string(RUNNER_SIM) + " --overlay " + dir.Path() + " --overlay " + RUNNER_FIXTURES_DIR +
        "/game --newcomer 60 --runs 3 --levels 0-1 --report " + dir.File("report.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The printed lines count levels from one and the JSON report from zero, so Open is level 1
    // here and level 0 below.
    EXPECT_NE(run.out.find("newcomer check: level 1 (Open): 3 of 3 runs won\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("newcomer check: level 2 (IronWall): 0 of 3 runs won\n"),
              std::string::npos);
    const nlohmann::json report = nlohmann::json::parse(dir.Read("report.json"), nullptr, false);
    // No --seed is passed, so this also fixes the default seed at 1.
    EXPECT_EQ(report["newcomer"],
              nlohmann::json::parse(R"({"moveSize": 60, "runs": 3, "seed": 1})"));
    EXPECT_EQ(report["levels"], nlohmann::json::parse(R"([
        {"level": 0, "name": "Open", "runs": 3, "won": 3},
        {"level": 1, "name": "IronWall", "runs": 3, "won": 0}])"));
}

// Each run has a folder of its own, so the second cannot pass by reading the first one's report.
// The reports are compared whole, with no tolerance on times or distances.
TEST(LevelCheckTest, TheSameSeedPlaysTheSameWay) {
    TempDir a;
    TempDir b;
    const nlohmann::json first = Check(a, {"AxeWall"}, "--seed 3");
    const nlohmann::json second = Check(b, {"AxeWall"}, "--seed 3");
    EXPECT_EQ(first, second);
}

}  // namespace
