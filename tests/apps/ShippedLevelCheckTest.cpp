// The level check of the shipped levels, as CI runs it: the autoplayer plays every
// shipped level in order (runner-sim --autoplay --levels 0-N --report), and every
// level must be won at the first attempt, each within 40 seconds of play up to its
// final block. The autoplayer plays the same way every time, so a level it wins
// only on a retry is a level it wins by luck: a retry is counted as a failure
// here. The report's fire margins show the ramp: the fire gains on this good
// player on every level (it comes within kPressure units, half a unit closer than
// it starts), it comes closer, on average, in the last five levels than in the
// first five, and no teaching level is the tightest of them all. And a
// player who never steers (who only taps the menu and holds the finger in the
// middle) loses every level after the first five, within 35 seconds of play. The
// autoplayer taps every bonus item of a level once, so the report counts them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Process.h"

namespace {

using nlohmann::json;
using testing_support::RunProcess;
using testing_support::TempDir;

constexpr int kTeachingLevels = 5;
constexpr double kLongestPlay = 40.0;  // seconds to the final block
constexpr double kPressure = 5.1;      // the fire starts 5.6 units behind

int ShippedLevelCount() {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/settings/Levels.json");
    return static_cast<int>(json::parse(in).at("_levels").size());
}

// The tap-to-pick bonus items a level template places.
int BonusItemsIn(const std::string& name) {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/levels/" + name + ".json");
    const json level = json::parse(in);
    int count = 0;
    for (const json& child : level.at("object").at("children"))
        count += child.value("template", std::string()) == "parts/bonus/BonusStar.json" ? 1 : 0;
    return count;
}

double Margin(const json& levels, int i) {
    return levels[static_cast<std::size_t>(i)]["smallestFireDistance"].get<double>();
}

double Average(const json& levels, int from, int count) {
    double sum = 0.0;
    for (int i = from; i < from + count; ++i)
        sum += Margin(levels, i);
    return sum / count;
}

double Smallest(const json& levels, int from, int to) {
    double smallest = Margin(levels, from);
    for (int i = from + 1; i < to; ++i)
        smallest = std::min(smallest, Margin(levels, i));
    return smallest;
}

TEST(ShippedLevelCheckTest, TheAutoplayerWinsEveryLevelAtTheFirstAttemptAndTheFireDrawsCloser) {
    const int count = ShippedLevelCount();
    ASSERT_GE(count, 2 * kTeachingLevels);
    TempDir dir;
    const auto run = RunProcess(std::string(RUNNER_SIM) + " --autoplay --levels 0-" +
                                std::to_string(count - 1) + " --report " + dir.File("report.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(dir.Read("report.json"), nullptr, false);
    ASSERT_TRUE(report.contains("levels")) << dir.Read("report.json");
    const json& levels = report["levels"];
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(count));
    int bonusLevels = 0;
    for (int i = 0; i < count; ++i) {
        const json& level = levels[static_cast<std::size_t>(i)];
        EXPECT_EQ(level["level"], i);
        EXPECT_TRUE(level["won"].get<bool>() && level["attempts"] == 1)
            << level["name"] << " (level " << i << ") is not won at the first attempt:\n"
            << level.dump(2);
        EXPECT_LE(level["timeToFinalBlock"].get<double>(), kLongestPlay) << level["name"];
        EXPECT_LE(Margin(levels, i), kPressure)
            << level["name"] << ": the fire never gains on a good player";
        const int bonus = BonusItemsIn(level["name"].get<std::string>());
        EXPECT_EQ(level["bonusPicked"], bonus) << level["name"];
        // The mix never clips: its loudest sample over the level, its result screen
        // included, stays at or under the limiter's ceiling of -1 dBFS.
        ASSERT_TRUE(level["mixPeakDb"].is_number()) << level["name"];
        EXPECT_LE(level["mixPeakDb"].get<double>(), -1.0 + 0.05) << level["name"];
        EXPECT_GT(level["mixPeakDb"].get<double>(), -12.0) << level["name"] << " is heard";
        bonusLevels += bonus > 0 ? 1 : 0;
    }
    EXPECT_GE(bonusLevels, 3) << "several levels have bonus items to tap";
    const double first = Average(levels, 0, kTeachingLevels);
    const double last = Average(levels, count - kTeachingLevels, kTeachingLevels);
    EXPECT_LT(last, first) << "the smallest fire distance, on average: " << first
                           << " over the first five levels, " << last << " over the last five";
    EXPECT_GT(Smallest(levels, 0, kTeachingLevels), Smallest(levels, kTeachingLevels, count))
        << "a teaching level is the tightest of all";
    EXPECT_NE(run.out.find("level check: the mix peaks at -"), std::string::npos) << run.out;
}

TEST(ShippedLevelCheckTest, APlayerWhoNeverSteersLosesEveryLevelAfterTheFirstFive) {
    const std::string hold = std::string(RUNNER_FIXTURES_DIR) + "/scripts/hold_middle.txt";
    for (int level = kTeachingLevels; level < ShippedLevelCount(); ++level) {
        TempDir data;
        const auto run = RunProcess(std::string(RUNNER_SIM) + " --data " + data.Path() +
                                    " --events " + data.File("events.jsonl") + " --from-level " +
                                    std::to_string(level) + " --seconds 35 --input " + hold);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> ends;
        std::ifstream in(data.File("events.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const json event = json::parse(line);
            if (event["status"] != "Start")
                ends.push_back(event["status"]);
        }
        EXPECT_EQ(ends, std::vector<std::string>{"Fail"}) << "level " << level;
    }
}

}  // namespace
