// The animation controller's authored state events: once per entry into a state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/AnimationController.h"
#include "engine/ui/Button.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using engine::AnimationController;
using testing::ElementsAre;
using testing_support::Journal;

// Hit (re)enters Blow from any state; Blow plays a quarter second and goes back
// to Idle; Calm asks for Idle, the state that plays most of the time.
constexpr const char* kController = R"({"type": "AnimationControllerAsset",
  "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Calm", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Blow", "clip": {"length": 0.25, "loop": false}}],
  "transitions": [
    {"from": "Any", "to": "Blow", "blend": 0, "restart": true,
     "conditions": [{"parameter": "Hit", "mode": "Trigger"}]},
    {"from": "Any", "to": "Idle", "blend": 0,
     "conditions": [{"parameter": "Calm", "mode": "Trigger"}]},
    {"from": "Blow", "to": "Idle", "blend": 0, "hasExitTime": true, "exitTime": 1}]})";

// Builds a scene around the given entries. They are spliced between the brackets of "stateEvents",
// so the argument is a comma-separated run of JSON objects without brackets of its own. P records
// the calls it receives in the journal, and Hitter's button sets Hit through an authored call
// instead of through code.
std::string SceneWithStateEvents(const std::string& stateEvents) {
    return R"({"type": "Scene", "objects": [
      {"name": "P", "components": [{"type": "CallProbe", "label": "p"}]},
      {"name": "Rig", "components": [{"type": "AnimationController",
        "controller": "anim/Blow.controller.json", "stateEvents": [)" +
           stateEvents + R"(]}]},
      {"name": "Hitter", "components": [{"type": "Button", "onClick": [
        {"target": "Rig", "type": "AnimationController", "operation": "SetTrigger",
         "argument": "Hit"}]}]}]})";
}

class AnimationStateEventTest : public ::testing::Test {
protected:
    AnimationStateEventTest() {
        // The journal is not a member of the fixture, so calls recorded by an earlier test could
        // still be in it.
        Journal().clear();
        content.AddFile("anim/Blow.controller.json", kController);
    }
    // Frames of 1/8 s.
    void Frames(int n) { world.Frames(n, 0.125f); }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(AnimationStateEventTest, EnteringAStateCallsItsEventsOnceForEachEntry) {
    // Blow is listed twice, with Idle between. Both Blow entries must run on one entry into the
    // state, in list order, and the Idle one must stay silent until Idle is entered.
    content.AddFile("s.json", SceneWithStateEvents(R"(
        {"state": "Blow", "onEnter": [{"target": "P", "type": "CallProbe", "operation": "Ring"}]},
        {"state": "Idle", "onEnter": [
          {"target": "P", "type": "CallProbe", "operation": "Say", "argument": "idle"}]},
        {"state": "Blow", "onEnter": [
          {"target": "P", "type": "CallProbe", "operation": "Say", "argument": "blow"}]})"));
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    auto* rig = world.scene.FindObject("Rig")->GetComponent<AnimationController>();
    const int hit = AnimationController::ParameterId("Hit");
    const int calm = AnimationController::ParameterId("Calm");

    Frames(4);
    EXPECT_TRUE(Journal().empty()) << "the default state taken at the start is no entry";

    // The first frame enters Blow at time 0 and the second brings it to 0.125. Of the two run
    // after that, the first reaches the clip's end at 0.25 and goes back to Idle; the other plays
    // on in Idle and adds no call.
    rig->SetTrigger(hit);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("p.Ring()", "p.Say(blow)")) << "entries in list order";
    Frames(1);
    EXPECT_EQ(Journal().size(), 2u) << "playing on in the state calls nothing";
    Frames(2);
    EXPECT_THAT(Journal(), ElementsAre("p.Ring()", "p.Say(blow)", "p.Say(idle)"))
        << "the exit back to Idle enters it";

    Journal().clear();
    // The transition on Calm has no "restart", so asking for Idle while it plays is not an entry.
    // The one on Hit has it, which is why the second Hit below calls Blow's events again.
    rig->SetTrigger(calm);
    Frames(1);
    EXPECT_TRUE(Journal().empty()) << "asking for the state that plays does not enter it";

    world.scene.FindObject("Hitter")->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(1);
    rig->SetTrigger(hit);
    // Blow is only at 0.125 of its 0.25 s here, so its exit to Idle is not yet due and no "idle"
    // call mixes into the list.
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("p.Ring()", "p.Say(blow)", "p.Ring()", "p.Say(blow)"))
        << "an authored SetTrigger enters Blow, and a restart enters it again";
}

// The misspelt state is the one mistake in the scene. The whole error text is compared, so a
// second error would fail the test too, and the known states must be listed in the order the
// controller declares them.
TEST_F(AnimationStateEventTest, AStateThatTheControllerLacksIsALoadError) {
    content.AddFile("bad.json", SceneWithStateEvents(R"({"state": "Blwo", "onEnter": []})"));
    engine::Scene scene;
    engine::ContentErrors errors;
    EXPECT_FALSE(content.Loader().LoadScene(scene, "bad.json", errors));
    EXPECT_EQ(errors.FormatAll(),
              "bad.json: object 'Rig': field 'AnimationController.stateEvents[0].state': "
              "'anim/Blow.controller.json' has no state 'Blwo' (its states: Idle, Blow)\n");
}

}  // namespace
