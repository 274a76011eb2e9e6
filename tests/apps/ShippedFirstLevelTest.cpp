// The shipped first level as a new player meets it: one who never steers (the
// menu tapped, the finger held in the middle) has the steering hint on the
// screen at least two seconds before any wall stops the character, and, should
// the level be lost, at least two seconds before the loss; and a newcomer who
// holds near the middle with 60-pixel moves wins most of its runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

constexpr double kHintLead = 2.0;  // seconds the hint is seen before it matters

TEST(ShippedFirstLevelTest, APlayerWhoNeverSteersSeesTheHintWellBeforeAnyWallStopsThem) {
    app::SessionOptions options;
    options.contentDir = RUNNER_CONTENT_DIR;
    options.startLevel = 0;
    app::GameSession session;
    std::vector<std::string> errors;
    ASSERT_TRUE(session.Start(options, errors)) << errors.front();
    std::string error;
    auto script =
        app::LoadInputScript(std::string(RUNNER_FIXTURES_DIR) + "/scripts/hold_middle.txt", error);
    ASSERT_TRUE(script) << error;
    app::ScriptPlayer player(std::move(*script));
    std::optional<bool> won;
    double endedAt = 0.0;
    const auto token = GameManager::LevelFinished.Subscribe([&](bool win, int, int) {
        if (!won) {
            won = win;
            endedAt = session.GetRuntime().Now();
        }
    });
    constexpr float kDt = 1.f / 60.f;
    std::optional<double> hintAt;
    std::optional<double> stoppedAt;
    const engine::SceneObject& hint = *session.GetScene().FindObject("UI/Gameplay/SteerHint");
    const PlayerController& character = *PlayerStatsInstance::Instance()->Player();
    bool playing = false;
    const auto started = GameManager::LevelStarted.Subscribe([&](int) { playing = true; });
    float lastZ = character.GetTransform().Position().z;
    while (!won && session.GetRuntime().Now() < 60.0) {
        ASSERT_TRUE(player.QueueDue(session.GetRuntime().Now() + kDt, session.GetScene(), error))
            << error;
        session.Frame(kDt);
        const double now = session.GetRuntime().Now();
        const float z = character.GetTransform().Position().z;
        if (!hintAt && hint.ActiveInHierarchy())
            hintAt = now;
        const bool foam = EndOfLevelController::Instance()->isEndOfLevel();
        if (playing && !foam && !stoppedAt && z - lastZ < 0.4f * 3.f * kDt)
            stoppedAt = now;
        lastZ = z;
    }
    GameManager::LevelFinished.Unsubscribe(token);
    GameManager::LevelStarted.Unsubscribe(started);
    ASSERT_TRUE(hintAt) << "the steering hint never showed";
    ASSERT_TRUE(won) << "the level did not end";
    if (stoppedAt) {
        EXPECT_GE(*stoppedAt - *hintAt, kHintLead)
            << "a wall stopped the character " << *stoppedAt - *hintAt << " s after the hint";
    }
    if (!*won) {
        EXPECT_GE(endedAt - *hintAt, kHintLead)
            << "lost " << endedAt - *hintAt << " s after the hint";
    }
}

TEST(ShippedFirstLevelTest, ANewcomerWhoMovesAFingerALittleWinsMostRuns) {
    TempDir dir;
    const auto run =
        RunProcess(std::string(RUNNER_SIM) + " --newcomer 60 --runs 20 --levels 0-0 --report " +
                   dir.File("report.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(dir.Read("report.json"), nullptr, false);
    ASSERT_TRUE(report.contains("levels")) << dir.Read("report.json");
    EXPECT_GE(report["levels"][0]["won"].get<int>(), 15) << report.dump(2);
}

}  // namespace
