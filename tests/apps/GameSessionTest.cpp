// A session is a game of its own, whatever ran before it in the process: the
// pointer and typed text, which the process keeps, start up and empty, so the
// first level plays the same after a session that ended with the finger down
// (and text being typed) as after one that ended with it up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/headless/LevelCheck.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"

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

}  // namespace
