// A session is a game of its own, whatever else runs in the process: a session
// after one that ended with the finger down (and text being typed) plays as after
// one that ended with it up, and two sessions played side by side, frame for
// frame, show, log and report what each shows, logs and reports alone.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "apps/common/SceneDump.h"
#include "apps/headless/LevelCheck.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Process.h"

namespace {

app::SessionOptions FirstLevel() {
    app::SessionOptions options;
    options.contentDir = RUNNER_CONTENT_DIR;
    options.startLevel = 0;
    return options;
}

// A session that plays a few frames and ends with the finger down at (x, y) and
// text typed for the coming frame, or with the finger up and nothing typed.
void PlayAndLeave(bool fingerDown, engine::Vec2 at) {
    app::GameSession session;
    std::vector<std::string> errors;
    ASSERT_TRUE(session.Start(FirstLevel(), errors)) << errors.front();
    for (int frame = 0; frame < 30; ++frame)
        session.Frame(1.f / 60.f);
    if (fingerDown) {
        engine::Input::Queue({engine::PointerEventKind::Down, at});
        session.Frame(1.f / 60.f);
        engine::Input::Queue({engine::PointerEventKind::Move, {at.x + 40.f, at.y}});
        engine::TextInput::QueueCharacter(U'7');
    }
}

// The autoplayer's first level in a new session: where the character went and when it ended.
app::LevelAttempt PlayFirstLevel() {
    app::GameSession session;
    std::vector<std::string> errors;
    EXPECT_TRUE(session.Start(FirstLevel(), errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_FALSE(engine::Input::PointerHeld());
    EXPECT_TRUE(engine::Input::Pending().empty());
    app::LevelCheckOptions check;
    std::vector<app::LevelOutcome> outcomes;
    std::string error;
    EXPECT_TRUE(app::RunLevelCheck(session, check, outcomes, error)) << error;
    EXPECT_EQ(outcomes.size(), 1u);
    return outcomes.empty() ? app::LevelAttempt{} : outcomes.front().last;
}

TEST(GameSessionTest, TheFirstLevelPlaysTheSameWhateverTheSessionBeforeLeftThePointerDoing) {
    PlayAndLeave(false, {});
    const app::LevelAttempt afterFingerUp = PlayFirstLevel();
    const struct {
        const char* left;
        engine::Vec2 at;
    } cases[] = {
        {"the finger down on the left of the road", {100.f, 900.f}},
        {"the finger down on the right of the road", {1000.f, 900.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        PlayAndLeave(true, c.at);
        const app::LevelAttempt played = PlayFirstLevel();
        EXPECT_TRUE(played.won);
        EXPECT_EQ(played.won, afterFingerUp.won);
        EXPECT_EQ(played.finalBlockAfter, afterFingerUp.finalBlockAfter);
        EXPECT_EQ(played.fireOutAfter, afterFingerUp.fireOutAfter);
        ASSERT_EQ(played.path.size(), afterFingerUp.path.size());
        for (std::size_t i = 0; i < played.path.size(); ++i) {
            ASSERT_EQ(played.path[i].x, afterFingerUp.path[i].x) << "at sample " << i;
            ASSERT_EQ(played.path[i].y, afterFingerUp.path[i].y) << "at sample " << i;
        }
    }
}

// How a scripted session starts.
struct Opening {
    int level;
    std::uint64_t seed;
    const char* script;  // under tests/fixtures/scripts
};

// What a session showed (scene dumps every 150 frames), logged and reported.
struct Seen {
    std::string dumps;
    std::vector<std::string> log;
    std::string events;
};

// A session played by a pointer script, one frame at a time, in its own context
// whatever session is current.
class ScriptedRun {
public:
    ScriptedRun(const Opening& setup, std::string eventsFile) : eventsFile_(std::move(eventsFile)) {
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.startLevel = setup.level;
        options.seed = setup.seed;
        options.eventsFile = eventsFile_;
        std::vector<std::string> errors;
        EXPECT_TRUE(session_.Start(options, errors)) << (errors.empty() ? "" : errors.front());
        std::string error;
        auto script = app::LoadInputScript(
            std::string(RUNNER_FIXTURES_DIR) + "/scripts/" + setup.script, error);
        EXPECT_TRUE(script.has_value()) << error;
        if (script)
            player_.emplace(std::move(*script));
    }

    void Frame() {
        const engine::ContextScope bound(session_.Context());
        constexpr float dt = 1.f / 60.f;
        std::string error;
        ASSERT_TRUE(player_->QueueDue(session_.GetRuntime().Now() + dt, session_.GetScene(), error))
            << error;
        session_.Frame(dt);
        if (++frames_ % 150 == 0)
            dumps_ += app::DumpScene(session_.GetScene(), session_.GetRuntime().Now()) + "\n";
    }

    Seen What() const {
        std::ifstream in(eventsFile_);
        std::stringstream events;
        events << in.rdbuf();
        return {dumps_, log_.sink.Lines(), events.str()};
    }

private:
    std::string eventsFile_;
    app::GameSession session_;
    engine::ScopedLogCapture log_;  // the session's: it is current while this is made
    std::optional<app::ScriptPlayer> player_;
    std::string dumps_;
    int frames_ = 0;
};

void ExpectSame(const Seen& sideBySide, const Seen& alone, const char* which) {
    EXPECT_EQ(sideBySide.dumps, alone.dumps) << which << ": the scene";
    EXPECT_EQ(sideBySide.log, alone.log) << which << ": the log";
    EXPECT_EQ(sideBySide.events, alone.events) << which << ": the analytics";
}

// Two sessions of different levels, seeds and pointer scripts in one process:
// the first plays its first levels by steering, the second one past the list of
// levels (so every set-up draws its level from the session's random stream) with
// the finger held. Played side by side, frame for frame, each gives the dumps,
// log lines and analytics lines it gives alone.
TEST(GameSessionTest, TwoSessionsSideBySideEachPlayAsAlone) {
    const Opening steering{0, 1, "first_levels_steer_win.txt"};
    const Opening holding{21, 9, "hold_middle.txt"};
    constexpr int kFrames = 60 * 75;  // the first level won, the second under way
    testing_support::TempDir dir;
    Seen steeringAlone;
    Seen holdingAlone;
    {
        ScriptedRun run(steering, dir.File("steering-alone.jsonl"));
        for (int i = 0; i < kFrames; ++i)
            run.Frame();
        steeringAlone = run.What();
    }
    {
        ScriptedRun run(holding, dir.File("holding-alone.jsonl"));
        for (int i = 0; i < kFrames; ++i)
            run.Frame();
        holdingAlone = run.What();
    }
    ASSERT_NE(steeringAlone.events, holdingAlone.events);
    ASSERT_FALSE(steeringAlone.dumps.empty());

    // The holding session starts first, so the steering one's start comes between
    // its seed and its draws.
    ScriptedRun second(holding, dir.File("holding.jsonl"));
    ScriptedRun first(steering, dir.File("steering.jsonl"));
    for (int i = 0; i < kFrames; ++i) {
        first.Frame();
        second.Frame();
    }
    ExpectSame(first.What(), steeringAlone, "the steering session");
    ExpectSame(second.What(), holdingAlone, "the holding session");
}

}  // namespace

// A phone with a 47 px notch and a 34 px home bar at three device pixels: the HUD's
// bar, label and corner buttons come down below the notch, the menu's and the
// result's backdrops still cover the whole screen; a session that follows with no
// insets lays the HUD out at the top again.
TEST(GameSessionTest, TheShippedInterfacePinnedToTheEdgesKeepsInsideTheSafeArea) {
    auto rectOf = [](app::GameSession& session, const char* path) {
        const engine::SceneObject* object = session.GetScene().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->ScreenRect()
                                 : engine::Rect{};
    };
    const char* pinned[] = {"UI/Gameplay/LevelBar", "UI/Gameplay/LevelText", "UI/Gameplay/DebugWin",
                            "UI/Gameplay/DebugLose"};
    for (const engine::ScreenInsets insets :
         {engine::ScreenInsets{141, 0, 102, 0}, engine::ScreenInsets{}}) {
        app::SessionOptions options = FirstLevel();
        options.safeArea = insets;
        app::GameSession session;
        std::vector<std::string> errors;
        ASSERT_TRUE(session.Start(options, errors)) << errors.front();
        session.Frame(1.f / 60.f);
        const float safeTop = static_cast<float>(1920 - insets.top);
        for (const char* path : pinned) {
            const engine::Rect r = rectOf(session, path);
            EXPECT_LE(r.y + r.height, safeTop) << path << " with a notch of " << insets.top;
            EXPECT_GE(r.y + r.height, safeTop - 40.f) << path << " stays near the top";
        }
        for (const char* backdrop : {"UI/Menu/Shade", "UI/Result/Shade"})
            EXPECT_EQ(rectOf(session, backdrop), (engine::Rect{0, 0, 1080, 1920})) << backdrop;
    }
}
