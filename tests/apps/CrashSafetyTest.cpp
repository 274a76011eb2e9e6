// The saves under SIGKILL: the game plays level after level and is killed at
// random moments; after each kill the save file opens as it is (nothing kept
// aside as damaged), the record reads back whole and in range, and its level is
// never older than the last "Lvl up to N" the game printed, which it prints only
// after the save returned. RUNNER_CRASH_KILLS sets the number of kills (20 by
// default; thousands by hand), RUNNER_CRASH_SEED the random moments.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

#include "apps/common/DataFolderLock.h"
#include "engine/storage/RecordJson.h"
#include "engine/storage/SqliteStore.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/Process.h"

namespace {

using TELO::PlayerStats::PlayerStatistics;
using testing_support::TempDir;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// A script that wins level after level through the interface: a tap leaves the
// menu, the debug button wins, the result button sets the next level up.
std::string EndlessWins() {
    std::ostringstream script;
    for (int i = 0; i < 5000; ++i) {
        const double t = 4.0 * i;
        script << t + 0.5 << " tap 540 960\n"
               << t + 2.0 << " click Window_Gameplay.debugWinLevel\n"
               << t + 4.0 << " click Window_Result._winButton\n";
    }
    return script.str();
}

// The highest N of the whole "[info] Lvl up to N" lines, or -1.
int LastAcknowledged(const std::string& out) {
    constexpr std::string_view kLine = "[info] Lvl up to ";
    int last = -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kLine, 0) == 0)
            last = std::max(last, std::stoi(line.substr(kLine.size())));
    }
    return last;
}

// What a kill left behind, checked as the next start of the game would meet it.
void ExpectSaveKeeps(const TempDir& data, int acknowledged) {
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << "a save file was taken for damaged: " << entry.path();
    std::string error;
    ASSERT_NE(app::DataFolderLock::Acquire(data.Path(), error), nullptr)
        << "the killed game still holds the folder: " << error;
    const auto store = engine::SqliteStore::Open(data.File("save.db"), error);
    ASSERT_NE(store, nullptr) << error;
    const engine::StoreRead read = store->Read(PlayerStatistics::DataKey);
    ASSERT_EQ(read.status, engine::StoreRead::Status::Found) << read.error;
    PlayerStatistics::Data record;
    std::string problem;
    ASSERT_TRUE(engine::RecordFromJson(read.value, record, problem))
        << read.value << ": " << problem;
    EXPECT_EQ(problem, "") << read.value;
    EXPECT_GE(record.level, acknowledged) << read.value;
}

TEST(CrashSafetyTest, AGameKilledAtRandomMomentsNeverLosesAnAcknowledgedLevel) {
    const long kills = EnvNumber("RUNNER_CRASH_KILLS", 20);
    const auto seed =
        static_cast<std::uint32_t>(EnvNumber("RUNNER_CRASH_SEED", std::random_device{}()));
    SCOPED_TRACE("RUNNER_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    TempDir data;
    data.Write("wins.txt", EndlessWins());
    auto game = [&](const char* seconds) {
        return std::vector<std::string>{RUNNER_SIM,  "--dev", "--data",  data.Path(),
                                        "--dt",      "0.05",  "--input", data.File("wins.txt"),
                                        "--seconds", seconds};
    };

    // An undisturbed run of ten levels measures this machine; the kills then fall
    // anywhere from start-up to that long after it.
    const auto before = std::chrono::steady_clock::now();
    const auto first = testing_support::RunUntilKilled(game("40"), std::chrono::minutes(5));
    const auto tenLevels = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - before);
    ASSERT_FALSE(first.killed);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    int acknowledged = LastAcknowledged(first.out);
    ASSERT_EQ(acknowledged, 10) << first.out;
    ExpectSaveKeeps(data, acknowledged);

    std::uniform_int_distribution<long long> moment(0, tenLevels.count());
    int killed = 0;
    for (long k = 0; k < kills && !testing::Test::HasFatalFailure(); ++k) {
        const auto run = testing_support::RunUntilKilled(game("20000"),
                                                         std::chrono::microseconds(moment(random)));
        ASSERT_TRUE(run.killed) << "the endless run ended by itself:\n" << run.out;
        ++killed;
        acknowledged = std::max(acknowledged, LastAcknowledged(run.out));
        SCOPED_TRACE("after kill " + std::to_string(k + 1));
        ExpectSaveKeeps(data, acknowledged);
    }
    EXPECT_EQ(killed, kills);
    EXPECT_GT(acknowledged, 10) << "the killed games played on from the save";
}

}  // namespace
