// The shipped content's sounds: which clips the game's moments start, heard
// through a backend that records them while a level (Level_6: walls, tools, a set
// of shirts, a thief wall) is played by its script (the clips themselves are
// tested in tests/tools). Everything but the foam hose's loop sounds through the
// scene's sound manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace {

class RecordingBackend final : public engine::AudioBackend {
public:
    struct Start {
        double time;
        std::string clip;
        bool loop;
    };
    void Started(engine::AudioSource& source) override {
        starts.push_back({now, source.clip->Name(), source.loop});
    }
    void Stopped(engine::AudioSource&) override {}

    std::vector<Start> starts;
    double now = 0.0;
};

TEST(ShippedSoundsTest, BlowsBreaksPickupsTheFoamHoseTheTapHintAndTheWinAreHeard) {
    RecordingBackend sound;
    {
        app::GameSession session;
        engine::ScopedLogCapture log;  // the session's log
        engine::AudioBackend::SetCurrent(&sound);
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.startLevel = 6;
        std::vector<std::string> errors;
        ASSERT_TRUE(session.Start(options, errors)) << errors.front();
        std::string error;
        auto script = app::LoadInputScript(
            std::string(RUNNER_FIXTURES_DIR) + "/scripts/level6_steer_win.txt", error);
        ASSERT_TRUE(script.has_value()) << error;
        app::ScriptPlayer player(std::move(*script));
        const float dt = 1.f / 30.f;
        while (session.GetRuntime().Now() < 43.0) {
            sound.now = session.GetRuntime().Now() + dt;
            ASSERT_TRUE(player.QueueDue(sound.now, session.GetScene(), error)) << error;
            session.Frame(dt);
        }
        ASSERT_TRUE(log.sink.Contains("[info] Lvl up to 7")) << "the level was won";
    }

    // Pickups, blows and breaks sound all along; the rest in order.
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const auto& s : sound.starts) {
        ++counts[s.clip];
        if (s.clip != "Pickup" && s.clip != "Hit" && s.clip != "Break")
            order.push_back(s.clip);
    }
    EXPECT_EQ(counts["Pickup"], 7) << "the five shirts, the axe and the sledgehammer";
    // Four walls broken (wood by hand, brick with the axe, the thief wall by hand,
    // concrete with the sledgehammer): each final blow cracks and strikes.
    EXPECT_EQ(counts["Break"], 4);
    EXPECT_GT(counts["Hit"], 10 + 4 + 5 + 3) << "a strike for every blow";
    for (const auto& crack : sound.starts) {
        if (crack.clip != "Break")
            continue;
        EXPECT_EQ(
            std::count_if(sound.starts.begin(), sound.starts.end(),
                          [&](const auto& s) { return s.clip == "Hit" && s.time == crack.time; }),
            1)
            << "the final blow at " << crack.time << " strikes too";
    }
    // The foam sequence brings out the hose (a hiss that loops) and its hint (a
    // tap); after the fire is out the result window plays the win.
    EXPECT_EQ(order, (std::vector<std::string>{"Foam", "Tap", "Win"}));
    for (const auto& s : sound.starts) {
        EXPECT_EQ(s.loop, s.clip == "Foam") << s.clip;
        EXPECT_GT(s.time, 1.0) << s.clip << ": nothing sounds while the scene loads";
    }
}

}  // namespace
