// The shipped game end to end: runner-sim plays the shipped scene and levels with
// pointer scripts from tests/fixtures/scripts; the tests read its log, the
// analytics lines, the save file and scene dumps, as a person checking a run would.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

const std::string kPivot = "Level/LevelPivot/";

std::string Script(const std::string& name) {
    return std::string(RUNNER_FIXTURES_DIR) + "/scripts/" + name;
}

// One simulator run on a data folder that outlives the run (tests reuse it).
struct SimRun {
    ProcessResult result;
    std::vector<json> dumps;
};

SimRun Simulate(const TempDir& data, const std::string& script, double seconds,
                const std::string& dumpAt = "", const std::string& extra = "") {
    std::string args = std::string(RUNNER_SIM) + " --data " + data.Path() + " --events " +
                       data.File("analytics.jsonl") + " --seconds " + std::to_string(seconds) +
                       " --input " + Script(script) + " " + extra;
    const std::string dumpFile = data.File("dump.jsonl");
    std::remove(dumpFile.c_str());
    if (!dumpAt.empty())
        args += " --dump-at " + dumpAt + " --dump " + dumpFile;
    SimRun run{RunProcess(args), {}};
    std::istringstream lines(data.Read("dump.jsonl"));
    for (std::string line; std::getline(lines, line);)
        run.dumps.push_back(json::parse(line));
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

long Count(const std::string& text, const std::string& line) {
    const auto lines = Lines(text);
    return std::count(lines.begin(), lines.end(), line);
}

// Every log line that is not plain information (content errors, warnings).
std::vector<std::string> Problems(const std::string& out) {
    std::vector<std::string> problems;
    for (const std::string& line : Lines(out))
        if (line.rfind("[info] ", 0) != 0)
            problems.push_back(line);
    return problems;
}

// The analytics lines as (status, progression); the score must be 0 on every line.
std::vector<std::pair<std::string, std::string>> Reports(const TempDir& data) {
    std::vector<std::pair<std::string, std::string>> reports;
    for (const std::string& line : Lines(data.Read("analytics.jsonl"))) {
        const json event = json::parse(line);
        EXPECT_EQ(event.size(), 3u) << line;
        EXPECT_EQ(event["score"], 0) << line;
        reports.emplace_back(event["status"], event["progression"]);
    }
    return reports;
}

using R = std::pair<std::string, std::string>;

int SavedLevel(const TempDir& data) {
    sqlite3* db = nullptr;
    int level = -1;
    if (sqlite3_open(data.File("save.db").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'PlayerData'", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            level = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                        .at("level")
                        .get<int>();
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return level;
}

// The dumped object at `path`, or null when the dump has none.
const json* Find(const json& dump, const std::string& path) {
    for (const json& object : dump["objects"])
        if (object["path"] == path)
            return &object;
    return nullptr;
}

bool Active(const json& dump, const std::string& path) {
    const json* object = Find(dump, path);
    return object != nullptr && object->at("active").get<bool>();
}

// The first dump (in time order) for which `holds` is true; its time, or none.
template <class Pred>
std::optional<double> FirstTime(const std::vector<json>& dumps, Pred holds) {
    for (const json& dump : dumps)
        if (holds(dump))
            return dump["time"].get<double>();
    return std::nullopt;
}

std::string Times(double from, double to, double step) {
    std::string list;
    for (double t = from; t <= to + 1e-9; t += step)
        list += (list.empty() ? "" : ",") + std::to_string(t);
    return list;
}

TEST(ShippedGameTest, MenuTapDebugWinAndTheResultButtonRunTheWholeLevelCycle) {
    TempDir data;
    const SimRun run = Simulate(data, "menu_win_next.txt", 5, "1.9,2.95,3.1,4.5", "--dev");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // The log of the whole cycle, line for line: the menu's own start hook hides
    // it, a fresh save starts a new game, level 0 is set up and the menu shown; the
    // tap hides it and plays; the win advances the counter; the result button sets
    // level 1 up and the menu shows again. Nothing else: no content error, no warning.
    EXPECT_EQ(Lines(run.result.out), (std::vector<std::string>{
                                         "[info] [WindowSystem] Hide",
                                         "[info] NEW GAME STARTED",
                                         "[info] Lvl cleared",
                                         "[info] Lvl objects reset",
                                         "[info] Lvl built",
                                         "[info] Lvl Setup finished",
                                         "[info] [WindowSystem] Show",
                                         "[info] [WindowSystem] Hide",
                                         "[info] Lvl started 0",
                                         "[info] Lvl up to 1",
                                         "[info] Lvl cleared",
                                         "[info] Lvl objects reset",
                                         "[info] Lvl built",
                                         "[info] Lvl Setup finished",
                                         "[info] [WindowSystem] Show",
                                     }));
    EXPECT_EQ(Reports(data), (std::vector<R>{{"Start", "Level_0"}, {"Complete", "Level_0"}}));
    EXPECT_EQ(SavedLevel(data), 1);

    ASSERT_EQ(run.dumps.size(), 4u);
    const json& playing = run.dumps[0];
    EXPECT_EQ(Find(playing, "UI/Gameplay/LevelText")->at("text"), "LEVEL 1");
    EXPECT_EQ(Find(playing, "Player")->at("animation"), "Run");
    // The result window waits _winDelay (1 s) after the click at about 2.02 s.
    EXPECT_FALSE(Active(run.dumps[1], "UI/Result/Win"));
    EXPECT_TRUE(Active(run.dumps[2], "UI/Result/Win"));
    EXPECT_FALSE(Active(run.dumps[2], "UI/Result/Lose"));
    EXPECT_EQ(Find(run.dumps[2], "UI/Result/Score")->at("text"), "score 1");
    // After the button: the next level is built in place of the first.
    const json& next = run.dumps[3];
    EXPECT_NE(Find(next, kPivot + "Level_1"), nullptr);
    EXPECT_EQ(Find(next, kPivot + "Level_0"), nullptr);
    const json& at = Find(next, "Player")->at("position");
    EXPECT_NEAR(at[0].get<double>(), 2.5, 1e-3);
    EXPECT_NEAR(at[2].get<double>(), 2.0, 1e-3);
}

// A player never sees the debug win and lose buttons: they are shown with --dev
// only, and a script that clicks one without it stops with the reason.
TEST(ShippedGameTest, TheDebugButtonsAreShownOnlyWithTheDevSwitch) {
    for (const bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "no --dev");
        TempDir data;
        const SimRun run = Simulate(data, "menu_win_next.txt", 2.5, "1.5", dev ? "--dev" : "");
        ASSERT_EQ(run.dumps.size(), 1u) << run.result.err;
        EXPECT_EQ(Active(run.dumps[0], "UI/Gameplay/DebugWin"), dev);
        EXPECT_EQ(Active(run.dumps[0], "UI/Gameplay/DebugLose"), dev);
        EXPECT_EQ(run.result.exitCode, dev ? 0 : 2);
        EXPECT_EQ(Count(run.result.out, "[info] Lvl up to 1"), dev ? 1 : 0);
        if (!dev) {
            EXPECT_NE(run.result.err.find("menu_win_next.txt:6: 'Window_Gameplay.debugWinLevel' is "
                                          "not on the screen: 'UI/Gameplay/DebugWin' is inactive "
                                          "(a developer control: shown with --dev)"),
                      std::string::npos)
                << run.result.err;
        }
    }
}

TEST(ShippedGameTest, TheCounterIsSavedAtTheMomentOfTheWinBeforeTheResultShows) {
    TempDir data;
    // The run ends 0.2 s after the debug win, well inside _winDelay.
    const SimRun run = Simulate(data, "menu_win_next.txt", 2.2, "2.2", "--dev");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(Count(run.result.out, "[info] Lvl up to 1"), 1);
    EXPECT_EQ(SavedLevel(data), 1);
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_FALSE(Active(run.dumps[0], "UI/Result/Win"));
}

TEST(ShippedGameTest, CounterAndReportsFollowAWinALossThatRestartsAndASimulatorRestart) {
    TempDir data;
    const SimRun first = Simulate(data, "win_lose_retry.txt", 11, "9.5", "--dev");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    EXPECT_EQ(Problems(first.result.out), std::vector<std::string>{});
    EXPECT_EQ(Count(first.result.out, "[info] NEW GAME STARTED"), 1);
    // The loss does not advance the counter (_restartOnLose is set in the scene).
    EXPECT_EQ(Count(first.result.out, "[info] Lvl up to 1"), 1);
    EXPECT_EQ(Count(first.result.out, "[info] Lvl up to 2"), 0);
    EXPECT_EQ(Count(first.result.out, "[info] Lvl started 1"), 2);
    EXPECT_EQ(Reports(data), (std::vector<R>{{"Start", "Level_0"},
                                             {"Complete", "Level_0"},
                                             {"Start", "Level_1"},
                                             {"Fail", "Level_1"},
                                             {"Start", "Level_1"}}));
    ASSERT_EQ(first.dumps.size(), 1u);
    EXPECT_NE(Find(first.dumps[0], kPivot + "Level_1"), nullptr) << "the lost level is rebuilt";
    EXPECT_EQ(SavedLevel(data), 1);

    // The simulator again on the same data folder: the saved game goes on at level 1.
    const SimRun second = Simulate(data, "tap_menu.txt", 1.5);
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    EXPECT_EQ(Count(second.result.out, "[info] NEW GAME STARTED"), 0);
    EXPECT_EQ(Count(second.result.out, "[info] Lvl started 1"), 1);
    const auto reports = Reports(data);
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports.back(), R("Start", "Level_1"));
    EXPECT_EQ(SavedLevel(data), 1);
}

// Level_6 has the lot: a wall for the bare hand, a tool for the next, a set of
// clothing for a thief wall, the foam at the end.
TEST(ShippedGameTest, SteeringWellThroughALevelWinsIt) {
    TempDir data;
    const SimRun run =
        Simulate(data, "level6_steer_win.txt", 43, Times(0.5, 43, 0.25), "--from-level 6");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(Problems(run.result.out), std::vector<std::string>{});
    EXPECT_EQ(Reports(data), (std::vector<R>{{"Start", "Level_6"}, {"Complete", "Level_6"}}));
    EXPECT_EQ(Count(run.result.out, "[info] Lvl up to 7"), 1);

    const auto& d = run.dumps;
    const std::string axe = "Player/Model/ArmR/Hand/Axe";
    const std::string level = kPivot + "Level_6/";
    const std::string brick = level + "BrickWall (1)";
    const std::string thief = level + "ThiefWall (1)";
    const auto axeInHand = FirstTime(d, [&](const json& s) { return Active(s, axe); });
    const auto brickBroken =
        FirstTime(d, [&](const json& s) { return Find(s, brick + "/Label")->at("text") == ""; });
    const auto brickGone = FirstTime(d, [&](const json& s) { return !Active(s, brick); });
    const auto axeSpent = FirstTime(d, [&](const json& s) {
        return brickBroken && s["time"] > *brickBroken && !Active(s, axe);
    });
    const auto vest =
        FirstTime(d, [&](const json& s) { return Active(s, "Player/Model/Body/Shirt_Vest"); });
    const auto vestTaken = FirstTime(d, [&](const json& s) {
        return vest && s["time"] > *vest && Find(s, "Player/Model/Body/Shirt_Vest") != nullptr &&
               !Active(s, "Player/Model/Body/Shirt_Vest");
    });
    const auto thiefBroken =
        FirstTime(d, [&](const json& s) { return Find(s, thief + "/Label")->at("text") == ""; });
    const auto spraying = FirstTime(d, [&](const json& s) {
        return !Active(s, "Player") && Active(s, "Cameras/CameraRig/Camera/FoamHose") &&
               Find(s, "Cameras/CameraRig")->at("animation") == "EOL" &&
               Active(s, "UI/Gameplay/TapText");
    });
    const auto fireOut = FirstTime(d, [&](const json& s) {
        return Find(s, "Level/Fire/Flames")->at("scale")[0].get<double>() < 1e-3;
    });
    const auto result = FirstTime(d, [&](const json& s) { return Active(s, "UI/Result/Win"); });

    // In order: the axe from the left lane, the brick wall broken with it (the
    // label empties, pieces fly, then it goes and the axe is spent), the shirt set
    // from the right lane shown and then taken by the thief wall, which the bare
    // hand breaks; the foam sequence at the final block, the fire out, the result.
    ASSERT_TRUE(axeInHand && brickBroken && brickGone && axeSpent && vest && vestTaken &&
                thiefBroken && spraying && fireOut && result);
    EXPECT_LT(*axeInHand, *brickBroken);
    EXPECT_LT(*brickBroken, *axeSpent);
    EXPECT_LT(*axeSpent, *brickGone);
    EXPECT_LT(*brickGone, *vest);
    EXPECT_LT(*vest, *vestTaken);
    EXPECT_LE(*vestTaken, *thiefBroken);
    EXPECT_LT(*thiefBroken, *spraying);
    EXPECT_LT(*spraying, *fireOut);
    EXPECT_LT(*fireOut, *result);
    // A little more than 5 seconds of holding, from the first frame at the block.
    EXPECT_GT(*fireOut - *spraying, 4.5);
    EXPECT_LT(*fireOut - *spraying, 6.0);

    // A second after the breaking blow the wall's pieces are flying (the wall
    // itself is still there for another second and more).
    const auto flying = std::find_if(d.begin(), d.end(), [&](const json& s) {
        return s["time"].get<double>() >= *brickBroken + 1.0 - 1e-6;
    });
    ASSERT_NE(flying, d.end());
    ASSERT_TRUE(Active(*flying, brick));
    // Piece10 (second row, first column) rests at (-0.5, 1.5, 30).
    const json& piece = Find(*flying, brick + "/Pieces/Piece10")->at("position");
    const double moved = std::hypot(piece[0].get<double>() + 0.5, piece[1].get<double>() - 1.5,
                                    piece[2].get<double>() - 30.0);
    EXPECT_GT(moved, 0.3) << piece;
}

TEST(ShippedGameTest, NotSteeringLosesTheSecondLevelOnceEvenWhenTheFireReachesTheBody) {
    TempDir data;
    // The bare hand breaks the wood wall across the road; the iron block in the
    // middle further on holds the character until the fire reaches it (about 15 s).
    // Long enough for the result to show after that, with the fire at the body: the
    // level must end once.
    const SimRun run = Simulate(data, "tap_menu.txt", 28, Times(1, 28, 1), "--from-level 1");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(Problems(run.result.out), std::vector<std::string>{});
    EXPECT_EQ(Reports(data), (std::vector<R>{{"Start", "Level_1"}, {"Fail", "Level_1"}}));
    EXPECT_EQ(Count(run.result.out, "[info] Lvl up to 2"), 0);
    EXPECT_EQ(SavedLevel(data), 1);

    const json& last = run.dumps.back();
    EXPECT_TRUE(Active(last, "UI/Result/Lose"));
    EXPECT_FALSE(Active(last, "UI/Result/Win"));
    EXPECT_TRUE(Active(last, "UI/Result/Lose/Fire")) << "the loss says the fire caught you";
    // The character never left the middle lane, and the fire has passed its back.
    const json& player = *Find(last, "Player");
    EXPECT_NEAR(player["position"][0].get<double>(), 2.5, 1e-3);
    EXPECT_GT(Find(last, "Level/Fire")->at("position")[2].get<double>(),
              player["position"][2].get<double>() - 1.0);
}

// All twenty are played by the autoplayer in ShippedLevelCheckTest.
TEST(ShippedGameTest, TheFirstThreeLevelsAreWonInTurnByAPlayerWhoSteersWell) {
    TempDir data;
    const SimRun run = Simulate(data, "first_levels_steer_win.txt", 112);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(Problems(run.result.out), std::vector<std::string>{});
    EXPECT_EQ(Reports(data), (std::vector<R>{{"Start", "Level_0"},
                                             {"Complete", "Level_0"},
                                             {"Start", "Level_1"},
                                             {"Complete", "Level_1"},
                                             {"Start", "Level_2"},
                                             {"Complete", "Level_2"}}));
    EXPECT_EQ(SavedLevel(data), 3);
}

// Every dumped object at `path`, in scene order (copies of one template share a name).
std::vector<const json*> All(const json& dump, const std::string& path) {
    std::vector<const json*> found;
    for (const json& object : dump["objects"])
        if (object["path"] == path)
            found.push_back(&object);
    return found;
}

// The first component entry of a dumped object.
const json& Component(const json& object) {
    return object.at("components").at(0);
}

// The first level, played without steering: the bare hand strikes the wood block
// in the middle lane (a blow every 0.3 s), and its final blow breaks it: the wall
// flies apart half a second later. Each blow's strike sounds as its damage lands,
// through copies of the sound manager's templates; its sparks are pooled effects
// of the effect controller.
TEST(ShippedGameTest, BlowsSoundThroughCopiesOfTheHitClipAndTheirSparksPark) {
    TempDir data;
    // The first level's first wood wall is met at about 7 s and breaks 3.5 s later.
    const SimRun run = Simulate(data, "hold_middle.txt", 11.5, Times(6.5, 11.5, 1.0 / 60.0));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(Problems(run.result.out), std::vector<std::string>{});
    const auto& d = run.dumps;
    const std::string hit = "SoundManager/Hit";
    const std::string label = kPivot + "Level_0/WoodWall (1)/Label";
    auto playing = [&](const json& dump, const std::string& path) {
        int n = 0;
        for (const json* copy : All(dump, path))
            n += Component(*copy).at("playing").get<bool>() ? 1 : 0;
        return n;
    };

    // The first blow: its damage shows on the label as its one copy of the hit clip,
    // made for it, starts sounding; the template itself stays silent.
    const auto firstBlow =
        std::find_if(d.begin(), d.end(), [&](const json& s) { return playing(s, hit) > 0; });
    ASSERT_NE(firstBlow, d.end());
    ASSERT_NE(firstBlow, d.begin());
    EXPECT_TRUE(All(*(firstBlow - 1), hit).empty()) << "no copy before the first blow";
    EXPECT_NE(Find(*(firstBlow - 1), label)->at("text"), Find(*firstBlow, label)->at("text"))
        << "the strike sounds as the damage lands";
    ASSERT_EQ(All(*firstBlow, hit).size(), 1u);
    EXPECT_EQ(Component(*All(*firstBlow, hit)[0]).at("clip"), "Hit");
    EXPECT_FALSE(Component(*Find(*firstBlow, "SoundManager/Templates/Hit")).at("playing"));

    // Blows 0.3 s apart, longer than the clip (0.16 s): the one copy serves them all,
    // the final blow's too, and the crack follows it alone once the wall flies apart.
    const auto finalBlow = std::find_if(
        firstBlow, d.end(), [&](const json& s) { return Find(s, label)->at("text") == ""; });
    ASSERT_NE(finalBlow, d.end());
    ASSERT_NE(finalBlow + 1, d.end());
    EXPECT_EQ(playing(*finalBlow, hit), 1);
    const auto crack = std::find_if(
        finalBlow, d.end(), [&](const json& s) { return playing(s, "SoundManager/Break") > 0; });
    ASSERT_NE(crack, d.end());
    EXPECT_NEAR((*crack)["time"].get<double>() - (*finalBlow)["time"].get<double>(), 0.5,
                1.5 / 60.0)
        << "the bare hand's breaking time";
    // The final swing, from the frame after the blow, lands as the wall flies apart.
    for (auto s = finalBlow + 1; s <= crack; ++s)
        EXPECT_EQ(Find(*s, "Player")->value("animation", ""), "Hit_Hand") << "at " << (*s)["time"];
    for (auto s = firstBlow; s != d.end(); ++s) {
        EXPECT_EQ(All(*s, hit).size(), 1u) << "at " << (*s)["time"];
        EXPECT_LE(playing(*s, hit) + playing(*s, "SoundManager/Break"), 1)
            << "never a strike and a crack at once, at " << (*s)["time"];
    }

    // The sparks of the first blow: a pooled effect shown at the character, then parked
    // at (0, 0, 10) and hidden 0.45 s later, its duration.
    const std::string sparks = "VFXController/Pool/Sparks";
    const json* shown = All(*firstBlow, sparks).at(0);
    EXPECT_TRUE(shown->at("active").get<bool>());
    EXPECT_NEAR(shown->at("position")[2].get<double>(),
                Find(*firstBlow, "Player")->at("position")[2].get<double>(), 0.1)
        << "where the character pressed on the wall";
    const double shownAt = (*firstBlow)["time"].get<double>();
    const auto parked = std::find_if(firstBlow, d.end(), [&](const json& s) {
        return !All(s, sparks).at(0)->at("active").get<bool>();
    });
    ASSERT_NE(parked, d.end());
    EXPECT_NEAR((*parked)["time"].get<double>() - shownAt, 0.45, 1.5 / 60.0);
    EXPECT_EQ(All(*parked, sparks).at(0)->at("position"), json::parse("[0.0, 0.0, 10.0]"));
}

}  // namespace
