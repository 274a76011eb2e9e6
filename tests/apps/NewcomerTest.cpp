// The newcomer holds near the middle: on an open road the character stays
// within the move size of the middle lane
// (a move of PX pixels of a 540-pixel screen steers PX / 86.4 units: the band is
// 80 % of the width for 5 units), yet it moves; the same seed plays the same
// path, another seed another, and a bigger size reaches farther, on any screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/Newcomer.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/Process.h"

namespace {

struct Path {
    std::vector<float> x;  // the character's sideways place while playing, every frame
    bool ended = false;
};

// An open road of 20 seconds with nothing on it but the final block.
class NewcomerTest : public testing::Test {
protected:
    NewcomerTest() {
        std::filesystem::create_directories(road_.File("settings"));
        std::filesystem::create_directories(road_.File("levels"));
        road_.Write("settings/Levels.json",
                    R"({"type": "LevelsData", "_levels": ["levels/Road.setting.json"]})");
        road_.Write("levels/Road.setting.json",
                    R"({"type": "LevelsSetting", "_levelPrefab": "levels/Road.json"})");
        road_.Write("levels/Road.json", R"({"type": "Template", "object": {"name": "Road",
            "children": [
            {"template": "parts/Track.json", "name": "Track", "position": [2.5, -0.5, 35],
             "scale": [1, 1, 74]},
            {"template": "parts/FinalBlock.json", "name": "FinalBlock", "position": [2.5, 1, 62]}]}})");
    }

    Path Play(std::uint64_t seed, float moveSize, int width, int height) {
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.overlayDirs = {road_.Path()};
        options.startLevel = 0;
        options.seed = seed;
        options.screenWidth = width;
        options.screenHeight = height;
        app::GameSession session;
        std::vector<std::string> errors;
        EXPECT_TRUE(session.Start(options, errors)) << errors.front();
        Path path;
        const auto token =
            GameManager::LevelFinished.Subscribe([&](bool, int, int) { path.ended = true; });
        app::Newcomer newcomer(seed, moveSize);
        constexpr float kDt = 1.f / 60.f;
        while (!path.ended && session.GetRuntime().Now() < 30.0) {
            newcomer.QueueInput(session.GetRuntime().Now() + kDt, kDt);
            session.Frame(kDt);
            const bool foam = EndOfLevelController::Instance()->isEndOfLevel();
            if (session.GetRuntime().Now() > 1.5 && !foam) {
                path.x.push_back(
                    PlayerStatsInstance::Instance()->Player()->GetTransform().Position().x);
            }
        }
        GameManager::LevelFinished.Unsubscribe(token);
        return path;
    }

    testing_support::TempDir road_;
};

float Farthest(const Path& path) {
    float far = 0.f;
    for (const float x : path.x)
        far = std::max(far, std::fabs(x - 2.5f));
    return far;
}

TEST_F(NewcomerTest, HoldsNearTheMiddleMovingUpToItsSizeTheSameWayForASeed) {
    const Path path = Play(1, 60.f, 1080, 1920);
    ASSERT_GT(path.x.size(), 600u);
    EXPECT_LE(Farthest(path), 60.f / 86.4f + 0.01f);
    EXPECT_GT(Farthest(path), 0.3f) << "it moves";
    EXPECT_EQ(Play(1, 60.f, 1080, 1920).x, path.x) << "the same seed, the same path";
    EXPECT_NE(Play(2, 60.f, 1080, 1920).x, path.x) << "another seed, another path";
    EXPECT_GT(Farthest(Play(1, 150.f, 1080, 1920)), 60.f / 86.4f + 0.3f);
    EXPECT_LE(Farthest(Play(1, 60.f, 360, 640)), 60.f / 86.4f + 0.01f) << "the same on a phone";
}

}  // namespace
