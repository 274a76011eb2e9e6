// Every game moment of the table in docs/Presentation.md brings what the table
// says it shows, plays and vibrates, at its time: runner-sim plays the shipped
// game with --cues, and each moment of the record is held to its row. The
// seventh level played by its script (blows by hand, with the axe and with the
// sledgehammer, breaks, tools, a shirt set and the thief that takes it, the foam
// finale, the win and the result's button) and the second and fourth levels lost
// to the fire and to a thief wall cover every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Quat.h"
#include "tests/support/Process.h"

namespace {

using nlohmann::json;
using testing_support::RunProcess;
using testing_support::TempDir;

constexpr double kFrame = 1.0 / 60.0;

struct Cue {
    const char* key;    // "sound", "vfx", "effect", "popup", "kick", "vibration"
    const char* value;  // what it must be; null for any
    double after;       // seconds after the moment, to within a frame
};

// A row of the table: which recorded moments it is about and what they bring.
struct Row {
    const char* moment;
    std::function<bool(const json&)> is;
    std::vector<Cue> cues;
};

bool Is(const json& e, const char* event) {
    return e.value("event", "") == event;
}

const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        {"a blow",
         [](const json& e) { return Is(e, "WallHit"); },
         {{"sound", "Hit", 0},
          {"vfx", "spray", 0},
          {"popup", nullptr, 0},
          {"vibration", "Light", 0}}},
        {"a heavy blow (damage 10 or more)",
         [](const json& e) { return Is(e, "WallHit") && e["damage"].get<int>() >= 10; },
         {{"kick", nullptr, kFrame}}},
        {"a wall flying apart",
         [](const json& e) { return Is(e, "WallBroken"); },
         {{"sound", "Break", 0},
          {"vfx", "hair", 0},
          {"vibration", "Heavy", 0},
          {"kick", nullptr, kFrame}}},
        {"a clothing piece",
         [](const json& e) { return Is(e, "PickedUp") && e["pickup"] == "Clothing"; },
         {{"sound", "Pickup", 0}, {"vfx", "plusOne", 0}, {"vibration", "Tick", 0}}},
        {"a tool",
         [](const json& e) { return Is(e, "PickedUp") && e["pickup"] == "Tool"; },
         {{"sound", "Pickup", 0}, {"vibration", "Tick", 0}}},
        {"a set completed",
         [](const json& e) { return Is(e, "SetCompleted"); },
         {{"sound", "SetComplete", 0}}},
        {"a set taken",
         [](const json& e) { return Is(e, "SetTaken"); },
         {{"sound", "SetTaken", 0}, {"effect", "Player/LossBurst", 0}, {"vibration", "Heavy", 0}}},
        {"the final block",
         [](const json& e) { return Is(e, "PickedUp") && e["pickup"] == "FinalBlock"; },
         {{"sound", "Foam", 0},
          {"sound", "Tap", 0},
          {"effect", "Cameras/CameraRig/Camera/FoamHose/Spray", 0}}},
        {"a step of the foam",
         [](const json& e) { return Is(e, "ScaledDown"); },
         {{"sound", "Sizzle", 0}, {"effect", "Level/Fire/Steam", 0}, {"vibration", "Tick", 0}}},
        {"a level starting",
         [](const json& e) { return Is(e, "LevelStarted"); },
         {{"sound", "Fire", kFrame}}},
        {"the win",
         [](const json& e) { return Is(e, "LevelFinished") && e["won"].get<bool>(); },
         {{"sound", "Win", 1.0}, {"vfx", "coinShower", 1.0}}},
        {"a loss",
         [](const json& e) { return Is(e, "LevelFinished") && !e["won"].get<bool>(); },
         {{"vibration", "Long", 0}, {"sound", "Lose", 2.0}}},
        {"the fire catching the character",
         [](const json& e) { return Is(e, "CaughtPlayer"); },
         {{"sound", "Caught", 0}}},
        {"a thief wall finding no set",
         [](const json& e) { return Is(e, "NoSetToTake"); },
         {{"sound", "SetTaken", 0}}},
        {"a button pressed",
         [](const json& e) { return Is(e, "ButtonClick"); },
         {{"sound", "Click", 0}}},
    };
    return rows;
}

std::vector<json> Cues(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

// Plays `level` with the script (plus `more` lines) and returns the record.
std::vector<json> Record(const TempDir& dir, int level, const std::string& script,
                         const std::string& more, double seconds) {
    std::ifstream in(std::string(RUNNER_FIXTURES_DIR) + "/scripts/" + script);
    std::stringstream text;
    text << in.rdbuf() << more;
    dir.Write("script.txt", text.str());
    const auto run =
        RunProcess(std::string(RUNNER_SIM) + " --data " + dir.Path() + " --from-level " +
                   std::to_string(level) + " --seconds " + std::to_string(seconds) + " --input " +
                   dir.File("script.txt") + " --cues " + dir.File("cues.jsonl"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Cues(dir.Read("cues.jsonl"));
}

void HoldToTheTable(const std::vector<json>& record, std::vector<int>& seen) {
    const auto& rows = Table();
    for (const json& moment : record) {
        if (!moment.contains("event"))
            continue;
        const double at = moment["time"].get<double>();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is(moment))
                continue;
            ++seen[r];
            for (const Cue& c : rows[r].cues) {
                const bool found = std::any_of(record.begin(), record.end(), [&](const json& q) {
                    return q.contains(c.key) &&
                           (c.value == nullptr || q[c.key].get<std::string>() == c.value) &&
                           std::fabs(q["time"].get<double>() - at - c.after) < kFrame * 1.01;
                });
                EXPECT_TRUE(found)
                    << rows[r].moment << " at " << at << ": no " << c.key << " "
                    << (c.value != nullptr ? c.value : "") << " " << c.after << " s after it";
            }
        }
    }
}

TEST(PresentationTest, EveryMomentBringsWhatTheTableSaysAtItsTime) {
    std::vector<int> seen(Table().size(), 0);
    {
        TempDir dir;
        const auto record =
            Record(dir, 6, "level6_steer_win.txt", "43.0 click Window_Result._winButton\n", 44.0);
        HoldToTheTable(record, seen);

        // Blows and pickups in a row do not repeat themselves: the strikes vary, the
        // five shirts climb a scale, and the heavier the blow the lower its strike.
        std::vector<double> hits, shirts;
        double lastHit = 0.0;
        for (const json& q : record) {
            if (q.value("sound", "") == "Hit") {
                hits.push_back(q["pitch"].get<double>());
                lastHit = q["pitch"].get<double>();
            }
            if (!Is(q, "PickedUp") || q["pickup"] != "Clothing")
                continue;
            for (const json& p : record) {
                if (p.value("sound", "") == "Pickup" && p["time"] == q["time"])
                    shirts.push_back(p["pitch"].get<double>());
            }
        }
        ASSERT_GE(hits.size(), 10u);
        EXPECT_GT(*std::max_element(hits.begin(), hits.end()) -
                      *std::min_element(hits.begin(), hits.end()),
                  0.05)
            << "no two strikes alike";
        EXPECT_LT(lastHit, hits.front()) << "the sledgehammer's strike under the hand's";
        ASSERT_EQ(shirts.size(), 5u);
        for (std::size_t i = 1; i < shirts.size(); ++i)
            EXPECT_GT(shirts[i], shirts[i - 1]) << "shirt " << i + 1 << " climbs";
    }
    // A player who never steers loses the second level to the fire and the fourth
    // to a thief wall.
    for (const int level : {1, 3}) {
        TempDir dir;
        HoldToTheTable(Record(dir, level, "hold_middle.txt", "", 30.0), seen);
    }
    for (std::size_t r = 0; r < Table().size(); ++r)
        EXPECT_GT(seen[r], 0) << "the runs cover " << Table()[r].moment;
}

// The foam finale as a player sees it: the camera frames the fire across most of
// the width, above the middle, on a 9:16 screen and a 9:21 one, while the HUD's
// bar counts the steps.
TEST(PresentationTest, TheFoamFinaleFramesTheFireAndItsBarCountsTheSteps) {
    for (const char* screen : {"1080x1920", "1080x2520"}) {
        SCOPED_TRACE(screen);
        TempDir dir;
        const std::string dumps = dir.File("dump.jsonl");
        // The final block is reached at 34.45 s, the camera has arrived 0.8 s later,
        // the steps come every half second from 34.93 s.
        const auto run = RunProcess(
            std::string(RUNNER_SIM) + " --data " + dir.Path() + " --from-level 6 --seconds 38" +
            " --screen " + screen + " --input " + RUNNER_FIXTURES_DIR +
            "/scripts/level6_steer_win.txt --dump-at 34.3,35.5,36.5 --dump " + dumps);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<json> d = Cues(dir.Read("dump.jsonl"));
        ASSERT_EQ(d.size(), 3u);
        const auto find = [](const json& dump, const std::string& path) -> const json& {
            for (const json& o : dump["objects"])
                if (o["path"] == path)
                    return o;
            static const json none;
            return none;
        };
        const auto vec = [](const json& v) {
            return engine::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        };
        EXPECT_FALSE(find(d[0], "UI/Gameplay/FoamBar")["active"].get<bool>()) << "not before";
        const json& camera = find(d[1], "Cameras/CameraRig/Camera");
        const engine::Vec3 eye = vec(camera["position"]);
        const engine::Quat turn = engine::Quat::Euler(vec(camera["rotation"])).Inverse();
        const engine::Vec3 fire = vec(find(d[1], "Level/Fire")["position"]);
        // Where a point falls across the screen (0 left, 1 right) and up it (0 bottom).
        const float tanWidth = std::tan(33.f * 3.14159265f / 180.f) * 0.5625f;
        const float tanHeight =
            tanWidth * (screen == std::string("1080x1920") ? 1920.f : 2520.f) / 1080.f;
        const auto across = [&](engine::Vec3 p) {
            const engine::Vec3 v = turn * (p - eye);
            return 0.5f + 0.5f * (v.x / v.z) / tanWidth;
        };
        const auto up = [&](engine::Vec3 p) {
            const engine::Vec3 v = turn * (p - eye);
            return 0.5f + 0.5f * (v.y / v.z) / tanHeight;
        };
        const engine::Vec3 middle = fire + engine::Vec3{0.f, 1.2f, 0.f};
        EXPECT_NEAR(std::fabs(across(middle + engine::Vec3{4.f, 0.f, 0.f}) -
                              across(middle - engine::Vec3{4.f, 0.f, 0.f})),
                    0.85f, 0.03f)
            << "the fire's 8 units across 85 % of the width";
        EXPECT_NEAR(across(middle), 0.5f, 0.03f);
        EXPECT_NEAR(up(middle), 0.62f, 0.03f) << "above the middle, the hose below it";

        EXPECT_TRUE(find(d[1], "UI/Gameplay/FoamBar")["active"].get<bool>());
        EXPECT_EQ(find(d[1], "UI/Gameplay/FoamBar/Label")["text"], "FIRE OUT 20%");
        EXPECT_EQ(find(d[2], "UI/Gameplay/FoamBar/Label")["text"], "FIRE OUT 40%");
    }
}

// The menu's vibration switch: a press on it turns vibration off for good (the
// setting is saved apart from the progress) and, like every press on the menu,
// starts the level, the character in the middle lane under the finger.
TEST(PresentationTest, TheMenusSwitchTurnsVibrationOffAndThePressStartsTheLevel) {
    TempDir dir;
    dir.Write("script.txt", "0.5 tap 540 173\n");  // the switch, at the bottom of the menu
    const auto run =
        RunProcess(std::string(RUNNER_SIM) + " --data " + dir.Path() + " --seconds 8 --input " +
                   dir.File("script.txt") + " --cues " + dir.File("cues.jsonl") +
                   " --dump-at 1 --dump " + dir.File("dump.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<json> cues = Cues(dir.Read("cues.jsonl"));
    EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [](const json& q) {
        return Is(q, "WallHit");
    })) << "the level started and the character strikes the wood block";
    EXPECT_FALSE(std::any_of(cues.begin(), cues.end(), [](const json& q) {
        return q.contains("vibration");
    })) << "nothing vibrates once it is off";
    const json dump = json::parse(dir.Read("dump.jsonl"));
    for (const json& o : dump["objects"]) {
        if (o["path"] == "UI/Menu/Vibration/Label") {
            EXPECT_EQ(o["text"], "VIBRATION OFF");
        }
        if (o["path"] == "Player") {
            EXPECT_FLOAT_EQ(o["position"][0].get<float>(), 2.5f) << "in the middle lane";
        }
    }
    EXPECT_EQ(run.out.find("[Haptics]"), std::string::npos) << run.out;
}

}  // namespace
