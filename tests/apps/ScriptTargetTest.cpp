// Click and text commands of pointer scripts against a loaded scene, in process.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "apps/common/InputScript.h"
#include "apps/common/ScriptTargets.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "tests/support/ClickProbe.h"
#include "tests/support/ContentFixture.h"

namespace {

using testing_support::ClickProbe;

// A missing fixture gives an empty string rather than an error here; it shows up when SetUp fails
// to load the scene.
std::string ReadFixture(const std::string& path) {
    std::ifstream in(std::string(RUNNER_FIXTURES_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a freshly loaded scene, so changes to the probe do not reach the next test.
// Within one test, the scene and its clock carry on from one Play to the next.
class ScriptTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        content.AddFile("scenes/Main.scene.json", ReadFixture("click/scenes/Main.scene.json"));
        ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Main.scene.json"));
        // Borrowed from the scene, which owns the component; the pointer is good only while
        // `world` keeps that scene loaded.
        probe = world.scene.FindComponent<ClickProbe>();
    }

    // Plays a script for `seconds` of game time; false with the error if it stops.
    bool Play(const std::string& text, double seconds, std::string& error) {
        auto script = app::ParseInputScript("in.txt", text, error);
        if (!script)
            return false;
        app::ScriptPlayer player(std::move(*script));
        const float dt = 1.f / 60.f;
        // `seconds` is a point on the runtime's clock, not a length of time, so a later call has
        // to add Now() to it. The small margin keeps rounding in the summed frame times from
        // adding a frame.
        while (world.runtime.Now() + 1e-9 < seconds) {
            // Asks for what is due by the end of the coming frame, so that the input is queued
            // before the frame that should handle it.
            if (!player.QueueDue(world.runtime.Now() + dt, world.scene, error))
                return false;
            world.runtime.Frame(dt);
        }
        return true;
    }

    testing_support::ContentFixture content;
    testing_support::World world;
    ClickProbe* probe = nullptr;
};

TEST_F(ScriptTargetTest, NamesResolveThroughAuthoredFieldsOrScenePaths) {
    struct Case {
        const char* name;
        const char* objectPath;  // null: an error is expected
        const char* error;
    };
    // A name is either "Component.field" or a path with slashes. A field that refers to a
    // component resolves to the object carrying it, and the failures cover each step in turn:
    // unknown type, unknown field, a field that is no reference, an unknown path.
    const Case cases[] = {
        {"ClickProbe.button", "Canvas/Play", ""},
        {"ClickProbe.label", "Canvas/Console", ""},
        {"Canvas/Timings", "Canvas/Timings", ""},
        {"Window_Gameplay.debugWinLevel", nullptr,
         "no component of type 'Window_Gameplay' in the scene"},
        {"ClickProbe.buton", nullptr, "'ClickProbe' has no authored field 'buton'"},
        {"ClickProbe.count", nullptr, "field 'ClickProbe.count' is not a reference to an object"},
        {"Canvas/Missing", nullptr, "no scene object at the path 'Canvas/Missing'"},
    };
    for (const Case& c : cases) {
        std::string error;
        engine::SceneObject* found = app::FindScriptTarget(world.scene, c.name, error);
        if (c.objectPath != nullptr) {
            ASSERT_NE(found, nullptr) << c.name << ": " << error;
            EXPECT_EQ(found->Path(), c.objectPath) << c.name;
        } else {
            EXPECT_EQ(found, nullptr) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    // The field still exists but now points at nothing, which has its own message. This comes last
    // because the table above needs the label set.
    probe->label = nullptr;
    std::string error;
    EXPECT_EQ(app::FindScriptTarget(world.scene, "ClickProbe.label", error), nullptr);
    EXPECT_EQ(error, "field 'ClickProbe.label' refers to no scene object");
}

TEST_F(ScriptTargetTest, ClickTapsTheElementsCentreAndTextEndsAnEdit) {
    std::string error;
    ASSERT_TRUE(
        Play("0.1 click ClickProbe.button\n"
             "0.2 click Canvas/Play\n"
             "0.3 text ClickProbe.field 100 50 100\n",
             0.5, error))
        << error;
    // The field and the path name the same button, so the two clicks add up to 2. The text keeps
    // its spaces, and the label shows that the probe was told of the finished edit.
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->field->Text(), "100 50 100");
    EXPECT_EQ(probe->label->Text(), "typed 100 50 100");
}

TEST_F(ScriptTargetTest, ATargetThatCannotBeUsedStopsTheScriptAtItsLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"0.1 click ClickProbe.button\n0.2 click Marker\n0.3 click ClickProbe.button\n",
         "in.txt:2: 'Marker' is not an interface element (no RectTransform on 'Marker')"},
        {"0.2 text ClickProbe.button hello\n",
         "in.txt:1: 'ClickProbe.button' is not a text input field (no InputField on "
         "'Canvas/Play')"},
        {"\n0.2 click Nothing.here\n", "in.txt:2: no component of type 'Nothing' in the scene"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The clock has moved on since the previous case, so the end is set half a second from
        // now.
        EXPECT_FALSE(Play(c.script, world.runtime.Now() + 0.5, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
    // The probe lives through all three cases. Only the first click of the first script lands; its
    // third line would have made the count 2.
    EXPECT_EQ(probe->count, 1) << "the command after a failing one does not run";
}

}  // namespace
