// Authored events from content: every argument kind reaching its operation, the
// load errors of each kind of mistake, destroyed and inactive targets, copies.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/EnableListener.h"
#include "engine/ui/Button.h"
#include "tests/support/CallProbe.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing::ElementsAre;
using testing_support::Journal;

// Two probes, a plain object and a button whose onClick holds CALLS.
std::string SceneWithCalls(const std::string& calls) {
    // The calls are pasted unchecked into the onClick array, so a test can pass several separated
    // by commas, or a broken one. The labels p and q are what the journal puts before each
    // operation, which tells the two probes apart.
    return R"({"type": "Scene", "objects": [
        {"name": "P", "components": [{"type": "CallProbe", "label": "p"}]},
        {"name": "Q", "components": [{"type": "CallProbe", "label": "q"}]},
        {"name": "Marker"},
        {"name": "B", "components": [{"type": "Button", "onClick": [)" +
           calls + "]}]}]}";
}

// A small asset for the operation that takes one by path. The journal shows it as A, so the folder
// and the .controller.json ending are not part of the name seen there.
constexpr const char* kController =
    R"({"type": "AnimationControllerAsset", "states": [{"name": "Idle"}]})";

// The tests follow one pattern: write JSON into the content fixture, load it into the world's
// scene, invoke a button's onClick and compare the journal the probes wrote. Mistakes take the
// other path, through Errors, and never reach an invocation.
class AuthoredEventTest : public ::testing::Test {
protected:
    AuthoredEventTest() {
        // The journal is reached through a free function and not owned by the fixture, so lines
        // from an earlier test in the same process would otherwise still be in it.
        Journal().clear();
        content.AddFile("anim/A.controller.json", kController);
    }

    // The button returned belongs to world.scene, so the reference holds as long as object B does.
    // Targets in the calls are paths in that same scene: P, Q, Marker or B.
    engine::Button& Load(const std::string& calls) {
        content.AddFile("s.json", SceneWithCalls(calls));
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
        return *world.scene.FindObject("B")->GetComponent<engine::Button>();
    }
    // The error lines of a scene expected not to load.
    std::vector<std::string> Errors(const std::string& calls) {
        // Each call writes the same path again, so the loops over cases depend on AddFile
        // replacing the earlier text. The fixed name is also part of the messages the tests
        // expect.
        content.AddFile("bad.json", SceneWithCalls(calls));
        // A scene and an error list of its own for each call, so one case's errors cannot show up
        // in the next and the object count starts from zero.
        engine::Scene scene;
        engine::ContentErrors errors;
        EXPECT_FALSE(content.Loader().LoadScene(scene, "bad.json", errors));
        EXPECT_EQ(scene.ObjectCount(), 0u) << "a failed load leaves nothing behind";
        std::vector<std::string> lines;
        for (const engine::ContentError& e : errors.All())
            lines.push_back(e.Format());
        return lines;
    }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(AuthoredEventTest, EachArgumentKindReachesItsOperationInListOrder) {
    // Fifteen calls but thirteen journal lines: SetEnabled and SetActive write none, so their
    // effect is checked on the objects afterwards. Pick is given once by name and once by number,
    // and both must arrive as High. Follow names object Q but receives its CallProbe, hence the
    // label q in the journal, while Point receives the object itself and null arrives as none.
    engine::Button& button = Load(R"(
        {"target": "P", "type": "CallProbe", "operation": "Ring"},
        {"target": "P", "type": "CallProbe", "operation": "Flag", "argument": true},
        {"target": "P", "type": "CallProbe", "operation": "Count", "argument": -7},
        {"target": "P", "type": "CallProbe", "operation": "Level", "argument": 0.25},
        {"target": "P", "type": "CallProbe", "operation": "Say", "argument": "hi there"},
        {"target": "P", "type": "CallProbe", "operation": "Shout", "argument": "hey"},
        {"target": "P", "type": "CallProbe", "operation": "Pick", "argument": "High"},
        {"target": "P", "type": "CallProbe", "operation": "Pick", "argument": 5},
        {"target": "P", "type": "CallProbe", "operation": "Point", "argument": "Marker"},
        {"target": "P", "type": "CallProbe", "operation": "Point", "argument": null},
        {"target": "P", "type": "CallProbe", "operation": "Follow", "argument": "Q"},
        {"target": "P", "type": "CallProbe", "operation": "Use",
         "argument": "anim/A.controller.json"},
        {"target": "Q", "type": "CallProbe", "operation": "Ring"},
        {"target": "Q", "type": "CallProbe", "operation": "SetEnabled", "argument": false},
        {"target": "Marker", "type": "SceneObject", "operation": "SetActive", "argument": false})");
    EXPECT_TRUE(Journal().empty()) << "loading calls nothing";
    button.onClick.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("p.Ring()", "p.Flag(true)", "p.Count(-7)", "p.Level(0.25)",
                                       "p.Say(hi there)", "p.Shout(hey)", "p.Pick(High)",
                                       "p.Pick(High)", "p.Point(Marker)", "p.Point(none)",
                                       "p.Follow(q)", "p.Use(A)", "q.Ring()"));
    // The last two entries of the list, seen through the state they leave. The type SceneObject in
    // the second addresses the object itself rather than one of its components.
    EXPECT_FALSE(
        world.scene.FindObject("Q")->GetComponent<testing_support::CallProbe>()->Enabled());
    EXPECT_FALSE(world.scene.FindObject("Marker")->ActiveSelf());
}

TEST_F(AuthoredEventTest, EachKindOfMistakeIsALoadErrorNamingFileObjectFieldAndEntry) {
    // The mistake is the second call of the list, after a good one.
    const std::string good = R"({"target": "P", "type": "CallProbe", "operation": "Ring"}, )";
    // The quote before Button stays open so that a case can add its field: with .type the line
    // reads bad.json: object 'B': field 'Button.onClick[1].type': and then the message. Index 1 is
    // the bad call, since the good one is entry 0.
    const std::string at = "bad.json: object 'B': field 'Button.onClick[1]";
    struct Case {
        const char* call;
        const char* field;  // after "onClick[1]"
        const char* message;
    };
    // Names are checked as well as values: type, operation and target must resolve at load, not at
    // the first click. Numbers are tried just outside their limits, 2147483648 being one more than
    // a 32-bit integer holds. No conversion is made between kinds, so "7" is no integer and 1 is
    // no boolean. The last case is an entry that is not an object at all, so its field part is
    // empty and the error names the entry itself.
    const Case cases[] = {
        {R"({"target": "P", "type": "CallProve", "operation": "Ring"})", ".type",
         "unknown component type 'CallProve'"},
        {R"({"target": "P", "operation": "Ring"})", ".type",
         "expected the component type to call (or \"SceneObject\")"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Rnig"})", ".operation",
         "CallProbe has no operation 'Rnig' (it has SetEnabled, Ring, Flag, Count, Level, Say, "
         "Shout, Pick, Point, Follow, Use)"},
        {R"({"target": "P", "type": "CallProbe"})", ".operation",
         "expected the name of the operation to call"},
        {R"({"type": "CallProbe", "operation": "Ring"})", ".target",
         "expected the path of the object to call"},
        {R"({"target": "Nowhere", "type": "CallProbe", "operation": "Ring"})", ".target",
         "reference 'Nowhere' does not resolve: no object at that path"},
        {R"({"target": "Panel.json", "type": "CallProbe", "operation": "Ring"})", ".target",
         "expected an object of this file, not the template 'Panel.json'"},
        {R"({"target": "Marker", "type": "CallProbe", "operation": "Ring"})", ".target",
         "reference 'Marker' does not resolve: object 'Marker' has no CallProbe component"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Count"})", ".argument",
         "operation 'Count' takes an argument: a 32-bit integer"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Ring", "argument": 1})", ".argument",
         "operation 'Ring' takes no argument"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Count", "argument": "7"})",
         ".argument", "expected a 32-bit integer, found a string"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Flag", "argument": 1})", ".argument",
         "expected true or false, found an integer"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Pick", "argument": "Loud"})",
         ".argument", "'Loud' is not a Tone (expected one of Low, High)"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Pick", "argument": 3})", ".argument",
         "3 is the number of no Tone (expected one of Low, High)"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Count", "argument": 2147483648})",
         ".argument", "expected a 32-bit integer (-2147483648 to 2147483647), found 2147483648"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Level", "argument": 1e39})",
         ".argument",
         "expected a number within the float range (about -3.4e38 to 3.4e38), found 1e+39"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Follow", "argument": "Marker"})",
         ".argument",
         "reference 'Marker' does not resolve: object 'Marker' has no CallProbe component"},
        {R"({"target": "P", "type": "CallProbe", "operation": "Ring", "when": "now"})", ".when",
         "unknown field"},
        {R"("P.Ring")", "",
         "expected a call {\"target\": path, \"type\": component type, \"operation\": name}, "
         "found a string"},
    };
    for (const Case& c : cases) {
        // Exactly one line is expected, which shows two things: the good first call adds no error,
        // and a mistake in one field does not set off further messages about the others.
        EXPECT_THAT(Errors(good + c.call), ElementsAre(at + c.field + "': " + c.message)) << c.call;
    }
}

TEST_F(AuthoredEventTest, ADestroyedTargetIsSkippedAndADestroyedReferenceArgumentPassesNull) {
    engine::Button& button = Load(R"(
        {"target": "Q", "type": "CallProbe", "operation": "Ring"},
        {"target": "P", "type": "CallProbe", "operation": "Point", "argument": "Marker"},
        {"target": "P", "type": "CallProbe", "operation": "Ring"})");
    // Destroy only queues the objects, so the frame is needed before the click; without it both
    // would still be found. The two losses then differ: a missing target drops its call and the
    // list goes on, while a missing argument leaves the call in place with null.
    world.scene.Destroy(*world.scene.FindObject("Q"));
    world.scene.Destroy(*world.scene.FindObject("Marker"));
    world.Frames(1);
    button.onClick.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("p.Point(none)", "p.Ring()"));
}

TEST_F(AuthoredEventTest, InactiveAndDisabledTargetsAreStillCalled) {
    engine::Button& button = Load(R"(
        {"target": "P", "type": "CallProbe", "operation": "Ring"},
        {"target": "Q", "type": "CallProbe", "operation": "Ring"})");
    // Two separate ways of being off: P's whole object is inactive, while Q's object stays active
    // and just its component is disabled. Neither stops an authored call.
    world.scene.FindObject("P")->SetActive(false);
    world.scene.FindObject("Q")->GetComponent<testing_support::CallProbe>()->SetEnabled(false);
    button.onClick.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("p.Ring()", "q.Ring()"));
}

// A panel whose button calls a probe inside the panel (by target and by argument)
// and one outside it; the scene also copies a panel template with an override.
TEST_F(AuthoredEventTest, CopiesCallIntoThemselvesAndKeepOutsideTargets) {
    // Targets inside a template are paths that start at its own root, Panel. They must follow the
    // copy even when the scene gives it another name, such as Copied, where Panel/Inner has to
    // mean Copied/Inner.
    content.AddFile("Panel.json", R"({"type": "Template", "object": {"name": "Panel",
        "children": [
          {"name": "Inner", "components": [{"type": "CallProbe", "label": "template-inner"}]},
          {"name": "Button", "components": [{"type": "Button", "onClick": [
            {"target": "Panel/Inner", "type": "CallProbe", "operation": "Ring"},
            {"target": "Panel/Inner", "type": "CallProbe", "operation": "Follow",
             "argument": "Panel/Inner"}]}]}]}})");
    // The scene's own Panel mixes both directions: its first call stays inside the panel, its
    // second has a target outside and an argument inside. Copying must redirect the inside parts
    // and leave Outside alone. The override on the last object replaces the template's onClick
    // list as a whole, so neither of the template's calls may remain there.
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Outside", "components": [{"type": "CallProbe", "label": "outside"}]},
        {"name": "Panel", "children": [
          {"name": "Inner", "components": [{"type": "CallProbe", "label": "inner"}]},
          {"name": "Button", "components": [{"type": "Button", "onClick": [
            {"target": "Panel/Inner", "type": "CallProbe", "operation": "Follow",
             "argument": "Panel/Inner"},
            {"target": "Outside", "type": "CallProbe", "operation": "Follow",
             "argument": "Panel/Inner"}]}]}]},
        {"template": "Panel.json", "name": "Copied"},
        {"template": "Panel.json", "name": "Overridden",
         "overrides": {"Button:Button": {"onClick": [
            {"target": "Outside", "type": "CallProbe", "operation": "Ring"}]}}}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    engine::SceneObject& panel = *world.scene.FindObject("Panel");
    // Copied while the scene is live, as opposed to the two template copies made by the loader. It
    // is kept by reference and its parts are looked up from it, so no scene path has to tell it
    // from the original Panel.
    engine::SceneObject& copy = world.scene.Instantiate(panel);
    // Relabelled, so a call that still reached the original would show.
    copy.Find("Inner")->GetComponent<testing_support::CallProbe>()->label = "copy-inner";
    // The copy from the template starts with the label template-inner. With a new one, a call that
    // went to the stored template or to the other copy would show up under the old label.
    world.scene.FindObject("Copied/Inner")->GetComponent<testing_support::CallProbe>()->label =
        "copied-inner";

    struct Case {
        const char* button;
        std::vector<std::string> journal;
    };
    // An empty button name stands for the runtime copy. Its two lines are those of Panel/Button
    // with inner turned into copy-inner, and outside is the same probe in both.
    const Case cases[] = {
        {"Panel/Button", {"inner.Follow(inner)", "outside.Follow(inner)"}},
        {"", {"copy-inner.Follow(copy-inner)", "outside.Follow(copy-inner)"}},
        {"Copied/Button", {"copied-inner.Ring()", "copied-inner.Follow(copied-inner)"}},
        {"Overridden/Button", {"outside.Ring()"}},
    };
    for (const Case& c : cases) {
        engine::SceneObject* object =
            *c.button != '\0' ? world.scene.FindObject(c.button) : copy.Find("Button");
        ASSERT_NE(object, nullptr) << c.button;
        // Emptied for each case, so the comparison covers one button's calls and their order.
        Journal().clear();
        object->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(Journal(), c.journal) << (*c.button != '\0' ? c.button : "runtime copy");
    }
}

TEST_F(AuthoredEventTest, SoundsAndEffectsPlayAndStopThroughCalls) {
    // Everything has playOnCreate false, so nothing plays before the click and the later checks
    // can only be met through the calls. Smoke is named in no call: it is there to show that Play
    // and Stop on Sparks reach a child's effect.
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "playOnCreate": false}]},
        {"name": "Sparks", "components": [{"type": "ParticleEffect", "playOnCreate": false}],
         "children": [{"name": "Smoke", "components": [
            {"type": "ParticleEffect", "playOnCreate": false}]}]},
        {"name": "Play", "components": [{"type": "Button", "onClick": [
            {"target": "Speaker", "type": "AudioSource", "operation": "Play"},
            {"target": "Sparks", "type": "ParticleEffect", "operation": "Play"}]}]},
        {"name": "Stop", "components": [{"type": "Button", "onClick": [
            {"target": "Speaker", "type": "AudioSource", "operation": "Stop"},
            {"target": "Sparks", "type": "ParticleEffect", "operation": "Stop"}]}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    const auto clip = engine::AudioClip::Tone("Beep", 1.f);
    auto* speaker = world.scene.FindObject("Speaker")->GetComponent<engine::AudioSource>();
    // The content above gives the speaker no clip, so the test sets one after loading and before
    // the first click.
    speaker->clip = clip.get();
    auto* sparks = world.scene.FindObject("Sparks")->GetComponent<engine::ParticleEffect>();
    auto* smoke = world.scene.FindObject("Sparks/Smoke")->GetComponent<engine::ParticleEffect>();
    // Invokes the event directly, without pointer input or layout, and looks the button up by name
    // each time.
    auto click = [&](const char* button) {
        world.scene.FindObject(button)->GetComponent<engine::Button>()->onClick.Invoke();
    };
    click("Play");
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying() && smoke->IsPlaying()) << "an effect plays with its children";
    world.Frames(1);
    click("Stop");
    EXPECT_FALSE(speaker->IsPlaying());
    // Written with || so that one effect still playing is enough to fail: both the parent and the
    // child must have stopped.
    EXPECT_FALSE(sparks->IsPlaying() || smoke->IsPlaying());
}

// A template whose button calls whatever CallProbe serves the scene it is in.
constexpr const char* kServicePanel = R"({"type": "Template", "object": {"name": "Panel",
    "components": [{"type": "Button", "onClick": [
        {"service": "CallProbe", "operation": "Say", "argument": "served"}]}]}})";

TEST_F(AuthoredEventTest, AServiceCallReachesTheFirstLiveComponentOfItsTypeInTheCallersScene) {
    content.AddFile("Panel.json", kServicePanel);
    // The first probe in the scene order sits on an inactive object on purpose. If the search
    // skipped inactive objects, the calls below would reach on instead of off.
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Off", "active": false, "components": [{"type": "CallProbe", "label": "off"}]},
        {"name": "On", "components": [{"type": "CallProbe", "label": "on"}]},
        {"template": "Panel.json", "name": "Loaded"}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    // This is the object the content keeps, not a copy in world.scene, so its button has no scene
    // to search for a service. The runtime copy made from it next is in the scene and must find
    // one.
    engine::SceneObject* stored = content.Loader().LoadTemplate("Panel.json", content.errors);
    ASSERT_NE(stored, nullptr);
    engine::SceneObject& copied = world.scene.Instantiate(*stored);
    // The lambda returns the journal by value, so the lines of one click stay as they were when
    // the next click clears the journal.
    auto click = [&](engine::SceneObject& panel) {
        Journal().clear();
        panel.GetComponent<engine::Button>()->onClick.Invoke();
        return Journal();
    };

    EXPECT_THAT(click(*stored), ElementsAre()) << "the content's stored template calls nothing";
    EXPECT_THAT(click(*world.scene.FindObject("Loaded")), ElementsAre("off.Say(served)"))
        << "the first in scene order, on an inactive object too";
    EXPECT_THAT(click(copied), ElementsAre("off.Say(served)")) << "a runtime copy likewise";

    // Held once found: a new probe earlier in the scene order changes nothing ...
    engine::SceneObject& first = *world.scene.FindObject("Off");
    // The copied panel has already called off once by now, so this checks that a found service is
    // kept and not searched for again when the scene's order changes.
    first.GetScene().Reparent(*world.scene.FindObject("On"), nullptr, true);
    EXPECT_THAT(click(copied), ElementsAre("off.Say(served)"));
    // ... until the service goes: the next one is found, a queued destruction skipped.
    world.scene.Destroy(first);
    EXPECT_THAT(click(*world.scene.FindObject("Loaded")), ElementsAre("off.Say(served)"))
        << "still there until the end of the frame";
    // The frame carries out the queued destruction. Both panels had been using the destroyed
    // probe, so both are clicked again: each must let go of it and find on.
    world.Frames(1);
    EXPECT_THAT(click(*world.scene.FindObject("Loaded")), ElementsAre("on.Say(served)"));
    EXPECT_THAT(click(copied), ElementsAre("on.Say(served)"));
}

TEST_F(AuthoredEventTest, AServiceCallWithoutItsServiceWarnsOncePerChangeOfTheScene) {
    content.AddFile("Panel.json", kServicePanel);
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"template": "Panel.json", "name": "Panel"}, {"name": "Spare"}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    // Set up after the load, so the capture holds just what the clicks log.
    engine::ScopedLogCapture log;
    auto& button = *world.scene.FindObject("Panel")->GetComponent<engine::Button>();
    const std::string warning =
        "[warning] no CallProbe in the scene for an authored call (context: Panel)";
    // Two clicks with no change to the scene between them: both fail to find a CallProbe, yet the
    // warning may appear once. The context in its text is the object that holds the button.
    button.onClick.Invoke();
    button.onClick.Invoke();
    EXPECT_EQ(log.sink.Count(warning), 1u);
    // Adding a component counts as a change of the scene, so the next click searches again and
    // finds the new probe even though the earlier searches failed. The warning count must stay at
    // 1 after that.
    world.scene.FindObject("Spare")->AddComponent<testing_support::CallProbe>().label = "late";
    button.onClick.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("late.Say(served)"));
    EXPECT_EQ(log.sink.Count(warning), 1u);
}

TEST_F(AuthoredEventTest, ServiceCallMistakesAreLoadErrors) {
    // Index 0 here, because the bad call stands alone in the list. The open quote is closed by the
    // case's own text: .service': followed by the message.
    const std::string at = "bad.json: object 'B': field 'Button.onClick[0]";
    struct Case {
        const char* call;
        std::vector<std::string> errors;
    };
    // A service call takes its component type from the service field, so a type beside it is
    // refused even when the two agree. SceneObject is a valid type for a target but not a service.
    // Operation and argument go through the same checks as in a targeted call, with the same
    // messages.
    const Case cases[] = {
        {R"({"service": "CallProbe", "target": "P", "operation": "Ring"})",
         {".target': a call names either a service or a target with its type, not both"}},
        {R"({"service": "CallProbe", "type": "CallProbe", "operation": "Ring"})",
         {".type': a call names either a service or a target with its type, not both"}},
        {R"({"service": "CallProve", "operation": "Ring"})",
         {".service': unknown component type 'CallProve'"}},
        {R"({"service": "SceneObject", "operation": "SetActive", "argument": true})",
         {".service': expected a component type: 'SceneObject' is no service"}},
        {R"({"service": 3, "operation": "Ring"})",
         {".service': expected a string, found an integer"}},
        {R"({"service": "CallProbe", "operation": "Rnig"})",
         {".operation': CallProbe has no operation 'Rnig' (it has SetEnabled, Ring, Flag, Count, "
          "Level, Say, Shout, Pick, Point, Follow, Use)"}},
        {R"({"service": "CallProbe", "operation": "Say"})",
         {".argument': operation 'Say' takes an argument: a string"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& e : c.errors)
            expected.push_back(at + e);
        EXPECT_EQ(Errors(c.call), expected) << c.call;
    }
}

TEST_F(AuthoredEventTest, AnEnableListenerRespondsWhenItsObjectIsSwitchedOnNotWhenItReappears) {
    // Awake is active from the start, so it responds during the load itself. Sleeper is switched
    // on too, but its parent Holder is not, so it has to stay silent until Holder is first shown.
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "P", "components": [{"type": "CallProbe", "label": "p"}]},
        {"name": "Awake", "components": [{"type": "EnableListener", "response": [
            {"target": "P", "type": "CallProbe", "operation": "Say", "argument": "awake"}]}]},
        {"name": "Holder", "active": false, "children": [
          {"name": "Sleeper", "components": [{"type": "EnableListener", "response": [
            {"target": "P", "type": "CallProbe", "operation": "Say", "argument": "on"}]}]}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    EXPECT_THAT(Journal(), ElementsAre("p.Say(awake)")) << "woken active with the scene";
    // Clears the line Awake wrote during the load, so what follows comes from Sleeper.
    Journal().clear();
    engine::SceneObject& holder = *world.scene.FindObject("Holder");
    engine::SceneObject& sleeper = *world.scene.FindObject("Holder/Sleeper");
    auto* listener = sleeper.GetComponent<engine::EnableListener>();
    // The steps form one sequence: each starts from the state the one before left, so moving or
    // removing a step changes what the later ones test.
    struct Step {
        std::function<void()> act;
        bool responds;
        const char* what;
    };
    const Step steps[] = {
        {[&] { holder.SetActive(true); }, true, "first shown, through its parent"},
        {[&] { sleeper.SetActive(true); }, false, "already on"},
        {[&] { holder.SetActive(false); }, false, "switched off with its parent"},
        {[&] { holder.SetActive(true); }, false, "its parent back: it was on all along"},
        {[&] { sleeper.SetActive(false); }, false, "switched off itself"},
        {[&] { sleeper.SetActive(true); }, true, "and on again"},
        {[&] { listener->SetEnabled(false); }, false, "disabled"},
        {[&] { listener->SetEnabled(true); }, true, "enabled again"},
        {[&] {
             // Four changes but one response in total. Sleeper was switched off by itself and on
             // again while hidden, so when Holder returns this counts as a new switching on,
             // unlike the earlier step where Holder alone went and came back.
             sleeper.SetActive(false);
             holder.SetActive(false);
             sleeper.SetActive(true);
             holder.SetActive(true);
         },
         true, "switched off itself while hidden, then shown"},
    };
    for (const Step& step : steps) {
        Journal().clear();
        step.act();
        // The count is compared, not just whether something was written, so a step that responds
        // twice fails as well.
        EXPECT_EQ(Journal().size(), step.responds ? 1u : 0u) << step.what;
    }
}

}  // namespace
