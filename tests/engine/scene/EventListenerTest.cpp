// EventListener: authored reactions to a class-wide event while enabled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/EventListener.h"
#include "tests/support/CallProbe.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing::ElementsAre;
using testing_support::CallProbe;
using testing_support::Journal;

// When CallProbe.Rang is raised, the listener on Ear calls Ring on P, which shows in the journal
// as "p.Ring()" after the probe's label.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "P", "components": [{"type": "CallProbe", "label": "p"}]},
    {"name": "Ear", "components": [{"type": "EventListener", "event": "CallProbe.Rang",
        "response": [{"target": "P", "type": "CallProbe", "operation": "Ring"}]}]}]})";

class EventListenerTest : public ::testing::Test {
protected:
    // The journal lives outside the fixture, so entries of an earlier test must be cleared before
    // a new one starts.
    EventListenerTest() { Journal().clear(); }

    testing_support::ContentFixture content;
};

// Follows one listener through its life: loading, switching off and on, copying, destruction and
// the end of its scene. A plain code subscription runs alongside it as a reference that hears each
// raise.
TEST_F(EventListenerTest, HearsTheEventWhileEnabledAfterEarlierSubscriptions) {
    const auto code = CallProbe::Rang.Subscribe(std::function<void(int)>(
        [](int n) { Journal().push_back("code(" + std::to_string(n) + ")"); }));
    // Already counts the code subscription, so later differences from this number come from
    // listeners alone.
    const std::size_t before = CallProbe::Rang.ListenerCount();
    {
        // The inner scope ends the world before the last count, which is how the teardown is
        // checked.
        testing_support::World world;
        content.AddFile("s.json", kScene);
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
        auto* listener = world.scene.FindObject("Ear")->GetComponent<engine::EventListener>();
        CallProbe::Rang.Raise(1);
        EXPECT_THAT(Journal(), ElementsAre("code(1)", "p.Ring()"))
            << "code subscribed first runs first";

        struct Step {
            const char* what;
            void (*apply)(engine::EventListener&);
            bool hears;
        };
        // The steps build on one another: each switches back on, or off, what the step before left
        // behind.
        const Step steps[] = {
            {"disabled", [](engine::EventListener& l) { l.SetEnabled(false); }, false},
            {"enabled again", [](engine::EventListener& l) { l.SetEnabled(true); }, true},
            {"object inactive", [](engine::EventListener& l) { l.Owner().SetActive(false); },
             false},
            {"object active again", [](engine::EventListener& l) { l.Owner().SetActive(true); },
             true},
        };
        for (const Step& s : steps) {
            s.apply(*listener);
            Journal().clear();
            CallProbe::Rang.Raise(2);
            // The code subscription always adds one entry; the second comes from the listener's
            // response.
            EXPECT_EQ(Journal().size(), s.hears ? 2u : 1u) << s.what;
        }
        // The copy of Ear keeps P as its target, so the same probe rings twice for one raise.
        world.scene.Instantiate(listener->Owner());
        Journal().clear();
        CallProbe::Rang.Raise(3);
        EXPECT_THAT(Journal(), ElementsAre("code(3)", "p.Ring()", "p.Ring()"))
            << "a copy listens too";

        world.scene.Destroy(*listener);
        // Destruction is carried out in the course of a frame, so the count is read only after
        // one. The one listener left over is the copy's.
        world.Frames(1);
        EXPECT_EQ(CallProbe::Rang.ListenerCount(), before + 1) << "destruction unsubscribes";
    }
    EXPECT_EQ(CallProbe::Rang.ListenerCount(), before) << "scene teardown unsubscribes";
    // The event is class-wide and outlives the test, so the lambda has to be taken off by hand.
    CallProbe::Rang.Unsubscribe(code);
}

// Covers a name that matches no event and a listener with no name at all; both must fail the load
// and point to the object and the field.
TEST_F(EventListenerTest, AnUnknownOrMissingEventNameIsALoadError) {
    struct Case {
        const char* listener;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "EventListener", "event": "CallProbe.Rung"})",
         "bad.json: object 'Ear': field 'EventListener.event': 'CallProbe.Rung' is not a "
         "class-wide event (expected one of "},
        {R"({"type": "EventListener"})",
         "bad.json: object 'Ear': field 'EventListener.event': must name a class-wide event"},
    };
    for (const Case& c : cases) {
        // The listener's JSON is spliced into the middle of a scene, so the cases differ only in
        // that component.
        content.AddFile("bad.json", std::string(R"({"type": "Scene", "objects": [
            {"name": "Ear", "components": [)") +
                                        c.listener + "]}]}");
        engine::Scene scene;
        engine::ContentErrors errors;
        EXPECT_FALSE(content.Loader().LoadScene(scene, "bad.json", errors)) << c.listener;
        // A bad name also leaves the event unset, which Validate reports after it.
        ASSERT_GE(errors.Size(), 1u);
        // Only the start is compared, because the first message goes on with a list of the known
        // events.
        EXPECT_THAT(errors.All()[0].Format(), testing::StartsWith(c.error)) << errors.FormatAll();
    }
}

}  // namespace
