// The shipped content's sounds: which clips the game's moments start, heard
// through a backend that records them while a level (Level_6: walls, tools, a set
// of shirts, a thief wall) is played by its script (the clips themselves are
// tested in tests/tools). Everything but the foam hose's loop sounds through the
// scene's sound manager.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavDecoder.h"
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
    // concrete with the sledgehammer): one strike for every blow, 10 + 4 + 5 + 3,
    // and each final blow's strike heard alone, its crack following when the wall
    // flies apart (the tool's breaking time later: 0.5 s by hand, 0.35 s with the
    // axe, 0.6 s with the sledgehammer).
    EXPECT_EQ(counts["Break"], 4);
    EXPECT_EQ(counts["Hit"], 10 + 4 + 5 + 3);
    const double frame = 1.0 / 30.0;
    for (const auto& crack : sound.starts) {
        if (crack.clip != "Break")
            continue;
        SCOPED_TRACE(crack.time);
        EXPECT_EQ(std::count_if(sound.starts.begin(), sound.starts.end(),
                                [&](const auto& s) {
                                    return s.clip == "Hit" && std::fabs(s.time - crack.time) < 0.1;
                                }),
                  0)
            << "no strike with the crack";
        EXPECT_EQ(std::count_if(sound.starts.begin(), sound.starts.end(),
                                [&](const auto& s) {
                                    const double before = crack.time - s.time;
                                    return s.clip == "Hit" &&
                                           ((before > 0.35 - frame && before < 0.35 + frame) ||
                                            (before > 0.5 - frame && before < 0.5 + frame) ||
                                            (before > 0.6 - frame && before < 0.6 + frame));
                                }),
                  1)
            << "the final blow's strike came the breaking time before";
    }
    // The fire crackles from the start of play; the fifth shirt completes a set,
    // which the thief wall takes; the foam sequence brings out the hose (a hiss
    // that loops) and its hint (a tap), each of its ten steps sizzles, and after
    // the fire is out the result window plays the win.
    std::vector<std::string> expected = {"Fire", "SetComplete", "SetTaken", "Foam", "Tap"};
    expected.insert(expected.end(), 10, "Sizzle");
    expected.push_back("Win");
    EXPECT_EQ(order, expected);
    for (const auto& s : sound.starts) {
        EXPECT_EQ(s.loop, s.clip == "Foam" || s.clip == "Fire") << s.clip;
        EXPECT_GT(s.time, 0.5) << s.clip << ": nothing sounds before the tap that starts play";
    }
}

// How loud a clip sounds at its template's volume: the loudest 0.3 s (its mean
// square's root), in decibels below full scale.
double Loudness(const std::string& clip, double volume) {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/sounds/" + clip + ".wav",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::WavData wav;
    std::string error;
    EXPECT_TRUE(engine::DecodeWav(bytes.str(), wav, error)) << clip << ": " << error;
    const std::size_t window = static_cast<std::size_t>(0.3 * wav.sampleRate);
    double loudest = 0.0;
    for (std::size_t start = 0; start == 0 || start + window <= wav.samples.size(); start += 64) {
        double sum = 0.0;
        const std::size_t end = std::min(start + window, wav.samples.size());
        for (std::size_t i = start; i < end; ++i)
            sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return 20.0 * std::log10(loudest * volume);
}

TEST(ShippedSoundsTest, TheWinRingsAtLeastAsLoudAsTheLoss) {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/parts/presentation/SoundManager.json");
    const auto manager = nlohmann::json::parse(in);
    std::map<std::string, double> volume;
    for (const auto& t : manager["object"]["children"][0]["children"]) {
        const auto& source = t["components"][0];
        volume[t["name"]] = source.value("volume", 1.0);
    }
    ASSERT_TRUE(volume.count("Win") && volume.count("Lose"));
    EXPECT_GE(Loudness("Win", volume["Win"]), Loudness("Lose", volume["Lose"]));
}

}  // namespace
