/*
 * Runs an animation controller inside a loaded scene and checks its state changes, the poses it
 * writes and the errors given for bad assets. Most tests share a fixture that registers the JSON,
 * loads the scene and keeps pointers to the controller and two animated transforms. A test sets
 * parameters, runs frames so that transitions can be taken, then reads the state or the
 * transforms. The frame that enters a state leaves its time at 0, so expected times count from the
 * frame after. The other tests bring their own small assets, among them a table of assets that
 * must fail to load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/AnimationController.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::AnimationController;
using testing::HasSubstr;

// Rest (default) keys nothing but the arm's rotation; Walk loops a second of arm
// positions and hand scales; Swing turns the arm once; Lift raises the arm over a
// half-second blend. "Hop" leads out of Rest only.
constexpr const char* kController = R"({"type": "AnimationControllerAsset",
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Hop", "type": "Trigger"},
                 {"name": "Lift", "type": "Trigger"},
                 {"name": "Tool", "type": "Int", "default": 1},
                 {"name": "Speed", "type": "Float", "default": 0.5},
                 {"name": "Ready", "type": "Bool"}],
  "defaultState": "Rest",
  "states": [
    {"name": "Rest", "clip": {"loop": false, "tracks": [
      {"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 0]}]}]}},
    {"name": "Walk", "clip": {"length": 1, "tracks": [
      {"path": "Arm", "position": [{"time": 0, "value": [0, 0, 0]},
                                   {"time": 0.5, "value": [1, 0, 0]},
                                   {"time": 1, "value": [0, 0, 2]}]},
      {"path": "Arm/Hand", "scale": [{"time": 0, "value": [1, 1, 1]},
                                     {"time": 1, "value": [2, 2, 2]}]}]}},
    {"name": "Swing", "clip": {"length": 0.5, "loop": false, "tracks": [
      {"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 0]},
                                   {"time": 0.5, "value": [90, 0, 0]}]}]}},
    {"name": "Lift", "clip": {"tracks": [
      {"path": "Arm", "position": [{"time": 0, "value": [0, 2, 0]}]}]}},
    {"name": "Hopped", "clip": {"tracks": []}}],
  "transitions": [
    {"from": "Any", "to": "Walk", "blend": 0,
     "conditions": [{"parameter": "Go", "mode": "Trigger"}]},
    {"from": "Any", "to": "Lift", "blend": 0.5,
     "conditions": [{"parameter": "Lift", "mode": "Trigger"}]},
    {"from": "Walk", "to": "Swing", "blend": 0,
     "conditions": [{"parameter": "Tool", "mode": "Equals", "threshold": 2},
                    {"parameter": "Ready", "mode": "If"}]},
    {"from": "Swing", "to": "Rest", "blend": 0, "hasExitTime": true, "exitTime": 1},
    {"from": "Rest", "to": "Hopped", "blend": 0,
     "conditions": [{"parameter": "Hop", "mode": "Trigger"}]}]})";

// Arm rests at (0, 0, 5), a position that no clip in kController keys, so a test that finds it
// again knows the rest value was restored. Track paths start below the controller's object:
// "Arm/Hand" is looked up under Rig.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
  {"name": "Rig",
   "components": [{"type": "AnimationController", "controller": "anim/Test.controller.json"}],
   "children": [{"name": "Arm", "position": [0, 0, 5], "children": [{"name": "Hand"}]}]}]})";

// The trace attaches the reason to a failure of any of the three checks. They are EXPECTs, so one
// wrong component does not hide the others.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, const char* why = "") {
    SCOPED_TRACE(why);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class AnimationControllerTest : public ::testing::Test {
protected:
    // Both files are registered before the load, because the scene refers to the controller by its
    // path. If the load fails, the ASSERT returns before the lookups below are dereferenced, and
    // gtest skips the test body.
    void SetUp() override {
        content.AddFile("anim/Test.controller.json", kController);
        content.AddFile("s.json", kScene);
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
        rig = world.scene.FindObject("Rig")->GetComponent<AnimationController>();
        arm = &world.scene.FindObject("Rig/Arm")->GetTransform();
        hand = &world.scene.FindObject("Rig/Arm/Hand")->GetTransform();
    }
    // Frames of 1/8 s, exact in binary.
    void Seconds(float s) { world.Frames(static_cast<int>(s * 8.f + 0.5f), 0.125f); }

    // Declared before world, so it is destroyed after the scene that was loaded from it.
    testing_support::ContentFixture content;
    testing_support::World world;
    // These three point into objects of world.scene and are filled in by SetUp; they hold only as
    // long as those objects exist.
    AnimationController* rig = nullptr;
    engine::Transform* arm = nullptr;
    engine::Transform* hand = nullptr;
    // The ids are computed while the fixture is constructed, before a controller is loaded, so
    // they come from the name alone. The same id therefore works on different controllers.
    const int go = AnimationController::ParameterId("Go");
    const int hop = AnimationController::ParameterId("Hop");
    const int tool = AnimationController::ParameterId("Tool");
    const int ready = AnimationController::ParameterId("Ready");
};

TEST_F(AnimationControllerTest, ATriggerIsConsumedOnceByTheTransitionThatTestsIt) {
    EXPECT_EQ(rig->CurrentStateName(), "Rest");
    rig->SetTrigger(go);
    EXPECT_TRUE(rig->IsTriggerSet(go));
    // Two frames: the first takes the transition and leaves Walk at time 0, the second advances it
    // to 0.125.
    Seconds(0.25f);
    EXPECT_EQ(rig->CurrentStateName(), "Walk");
    EXPECT_FALSE(rig->IsTriggerSet(go));
    EXPECT_FLOAT_EQ(rig->StateTime(), 0.125f) << "entered in the first frame, played one more";

    rig->SetTrigger(go);
    Seconds(0.125f);
    EXPECT_FALSE(rig->IsTriggerSet(go)) << "asking for the state that plays consumes the trigger";
    EXPECT_FLOAT_EQ(rig->StateTime(), 0.25f) << "... without restarting it";

    // Hop is tested only by the transition out of Rest. Setting it here, in Walk, leaves it
    // pending through Swing until the controller is back in Rest.
    rig->SetTrigger(hop);
    Seconds(0.5f);
    EXPECT_TRUE(rig->IsTriggerSet(hop)) << "no transition from Walk tests Hop: it stays set";
    rig->SetInteger(tool, 2);
    rig->SetBool(ready, true);
    Seconds(0.125f);
    EXPECT_EQ(rig->CurrentStateName(), "Swing");
    // Swing was entered at time 0, so the fourth frame brings it to 0.5, the end of its clip, and
    // takes the exit to Rest. Hop is already waiting, but the same frame may not go on to Hopped;
    // the next one does.
    Seconds(0.5f);
    EXPECT_EQ(rig->CurrentStateName(), "Rest") << "one transition a frame";
    Seconds(0.125f);
    EXPECT_EQ(rig->CurrentStateName(), "Hopped") << "back in Rest, the waiting trigger is taken";
    EXPECT_FALSE(rig->IsTriggerSet(hop));

    // Without the reset this frame would enter Walk, since the transition on Go starts from Any.
    rig->SetTrigger(go);
    rig->ResetTrigger(go);
    Seconds(0.125f);
    EXPECT_EQ(rig->CurrentStateName(), "Hopped") << "a reset trigger leads nowhere";
}

TEST_F(AnimationControllerTest, IntegerConditionsHoldOnlyForTheirValueAndExitTimeEndsAClip) {
    EXPECT_EQ(rig->GetInteger(tool), 1) << "parameters start at their defaults";
    rig->SetTrigger(go);
    // Ready is already true on entering Walk, so for the first two checks Tool alone keeps Swing
    // from starting. After that the roles change: Tool is 2 and Ready is false.
    rig->SetBool(ready, true);
    Seconds(0.125f);
    rig->SetInteger(tool, 3);
    Seconds(0.25f);
    EXPECT_EQ(rig->CurrentStateName(), "Walk") << "Tool 3 is not 2";
    rig->SetInteger(tool, 2);
    rig->SetBool(ready, false);
    Seconds(0.25f);
    EXPECT_EQ(rig->CurrentStateName(), "Walk") << "every condition must hold";
    rig->SetBool(ready, true);
    Seconds(0.125f);
    EXPECT_EQ(rig->CurrentStateName(), "Swing");
    // Three frames take Swing to 0.375, which is 0.75 of its length and short of exitTime 1. The
    // fourth reaches 0.5, so exitTime counts in clip lengths, not in seconds.
    Seconds(0.375f);
    EXPECT_EQ(rig->CurrentStateName(), "Swing") << "0.375 of a 0.5 s clip";
    Seconds(0.125f);
    EXPECT_EQ(rig->CurrentStateName(), "Rest") << "the exit time is the clip's end";
}

TEST_F(AnimationControllerTest, UnknownParametersAndParametersOfAnotherTypeAreIgnored) {
    // The capture starts before the first ignored call, so a message logged by one of them would
    // show up in the final check.
    engine::ScopedLogCapture log;
    const int unknown = AnimationController::ParameterId("NoSuchParameter");
    rig->SetTrigger(unknown);
    rig->SetInteger(unknown, 7);
    rig->SetFloat(unknown, 1.f);
    rig->SetBool(unknown, true);
    EXPECT_EQ(rig->GetInteger(unknown), 0);
    EXPECT_FALSE(rig->IsTriggerSet(unknown));
    // A value of 1 must not pass for a set trigger. If it did, the frames run below would also
    // leave Rest for Walk.
    rig->SetInteger(go, 1);  // Go is a trigger
    EXPECT_FALSE(rig->IsTriggerSet(go));
    rig->SetTrigger(tool);  // Tool is an integer
    EXPECT_EQ(rig->GetInteger(tool), 1);
    EXPECT_FLOAT_EQ(rig->GetFloat(AnimationController::ParameterId("Speed")), 0.5f);
    Seconds(0.25f);
    EXPECT_EQ(rig->CurrentStateName(), "Rest");
    EXPECT_TRUE(log.sink.entries.empty()) << "ignored quietly";

    // This controller never gets an asset. Setting a trigger, running a frame and asking for the
    // state name must all work without one.
    AnimationController& bare =
        world.scene.CreateObject("Bare").AddComponent<AnimationController>();
    bare.SetTrigger(go);
    world.Frames(1);
    EXPECT_EQ(bare.CurrentStateName(), "") << "without an asset every call is a no-op";
}

TEST_F(AnimationControllerTest, ClipsAreSampledAtTheStateTimeLoopingOrHeld) {
    rig->SetTrigger(go);
    Seconds(0.125f);  // entered Walk at state time 0
    struct Case {
        float after;  // seconds since entering Walk
        engine::Vec3 arm;
        float handScale;
    };
    // Positions are interpolated between the neighbouring keys. At 0.75 s the arm is halfway from
    // (1, 0, 0) at 0.5 to (0, 0, 2) at 1, which gives (0.5, 0, 1); the scale runs from 1 to 2 over
    // the whole second, which gives 1.75.
    const Case cases[] = {
        {0.25f, {0.5f, 0.f, 0.f}, 1.25f},
        {0.5f, {1.f, 0.f, 0.f}, 1.5f},
        {0.75f, {0.5f, 0.f, 1.f}, 1.75f},
        {1.25f, {0.5f, 0.f, 0.f}, 1.25f},  // the loop wraps at 1 s
    };
    float played = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << " s into Walk");
        // Seconds runs a duration, while the table holds times since entry, so only the difference
        // is played: 0.25, 0.25, 0.25, then 0.5.
        Seconds(c.after - played);
        played = c.after;
        ExpectNear(arm->LocalPosition(), c.arm);
        ExpectNear(hand->LocalScale(), {c.handScale, c.handScale, c.handScale});
    }

    rig->SetInteger(tool, 2);
    rig->SetBool(ready, true);
    Seconds(0.125f);  // entered Swing
    // Swing turns 90 degrees in 0.5 s, so 0.25 s gives 45. Walk last left the arm at (0.5, 0, 0);
    // because another state keys this position and Swing does not, it returns to the scene's (0,
    // 0, 5).
    Seconds(0.25f);
    EXPECT_NEAR(engine::Angle(arm->LocalRotation(), engine::Quat::Euler({45.f, 0.f, 0.f})), 0.f,
                0.01f)
        << "halfway along the shortest arc";
    ExpectNear(arm->LocalPosition(), {0.f, 0.f, 5.f}, "Swing keys no position: the rest value");
}

TEST_F(AnimationControllerTest, BlendsMoveFromThePreviousPoseAndUnkeyedValuesAreLeftAlone) {
    ExpectNear(arm->LocalPosition(), {0.f, 0.f, 5.f});
    // Set by hand after loading. No state keys this property, so the controller must not write it,
    // unlike the arm's position, which it resets in states that leave it unkeyed.
    hand->SetLocalPosition({0.f, 0.3f, 0.f});
    rig->SetTrigger(AnimationController::ParameterId("Lift"));
    Seconds(0.125f);  // entered Lift: the blend starts at the rest position (0, 0, 5)
    EXPECT_TRUE(rig->IsBlending());
    // The weight is 0.25 / 0.5 = 0.5, so the pose lies midway between (0, 0, 5) and (0, 2, 0): (0,
    // 1, 2.5). Two more frames complete the blend, and IsBlending turns false.
    Seconds(0.25f);
    ExpectNear(arm->LocalPosition(), {0.f, 1.f, 2.5f}, "half of the 0.5 s blend");
    Seconds(0.25f);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(arm->LocalPosition(), {0.f, 2.f, 0.f});
    ExpectNear(hand->LocalPosition(), {0.f, 0.3f, 0.f}, "no state keys the hand's position");
}

TEST_F(AnimationControllerTest, AMissingTargetIsReportedOnceAndTheOtherTracksPlay) {
    content.AddFile("anim/Partial.controller.json", R"({"type": "AnimationControllerAsset",
      "states": [{"name": "Only", "clip": {"tracks": [
        {"path": "Ghost", "position": [{"time": 0, "value": [1, 1, 1]}]},
        {"path": "Ghost", "scale": [{"time": 0, "value": [2, 2, 2]}]},
        {"path": "", "position": [{"time": 0, "value": [0, 3, 0]}]}]}}]})");
    content.AddFile("p.json", R"({"type": "Scene", "objects": [{"name": "Root", "components": [
      {"type": "AnimationController", "controller": "anim/Partial.controller.json"}]}]})");
    // Created before the load and the frames, so the count below covers messages from both. Two
    // tracks name Ghost and two frames run, yet just one entry may appear.
    engine::ScopedLogCapture log;
    // A scene and runtime of its own, because the fixture's world already holds Rig. The runtime
    // is declared after the scene it is built on and so is destroyed first.
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "p.json"));
    engine::Runtime runtime(scene);
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    ASSERT_EQ(log.sink.entries.size(), 1u);
    EXPECT_THAT(log.sink.entries[0].text, HasSubstr("'Ghost', which is not under 'Root'"));
    ExpectNear(scene.FindObject("Root")->GetTransform().LocalPosition(), {0.f, 3.f, 0.f},
               "an empty path animates the controller's own object");
}

// One asset that must be rejected. The field path has to match exactly, while the message may be
// just a part of the reported text.
struct BrokenCase {
    // Starts with a brace and holds at least one field, because the test inserts the asset's type
    // after the first character and that insertion ends in a comma.
    const char* json;
    const char* field;
    const char* message;
};

// "Down" names both a trigger and a state here; the two kinds of name do not clash. With ignoreAny
// set, the Any transition on Go is neither taken nor allowed to consume its trigger.
TEST(AnimationControllerHoldTest, AStateThatIgnoresAnyIsLeftOnlyByItsOwnTransitions) {
    testing_support::ContentFixture content;
    testing_support::World world;
    content.AddFile("anim/Hold.controller.json", R"({"type": "AnimationControllerAsset",
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Down", "type": "Trigger"},
                     {"name": "Up", "type": "Trigger"}],
      "states": [{"name": "Stand", "clip": {"tracks": []}}, {"name": "Walk", "clip": {"tracks": []}},
                 {"name": "Down", "ignoreAny": true, "clip": {"tracks": []}}],
      "transitions": [
        {"from": "Any", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "Trigger"}]},
        {"from": "Any", "to": "Down", "conditions": [{"parameter": "Down", "mode": "Trigger"}]},
        {"from": "Down", "to": "Stand", "conditions": [{"parameter": "Up", "mode": "Trigger"}]}]})");
    content.AddFile("s.json", R"({"type": "Scene", "objects": [{"name": "Rig", "components": [
        {"type": "AnimationController", "controller": "anim/Hold.controller.json"}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    auto& rig = *world.scene.FindObject("Rig")->GetComponent<AnimationController>();
    const int go = AnimationController::ParameterId("Go");
    rig.SetTrigger(AnimationController::ParameterId("Down"));
    world.Frames(1);
    ASSERT_EQ(rig.CurrentStateName(), "Down");
    rig.SetTrigger(go);
    world.Frames(3);
    EXPECT_EQ(rig.CurrentStateName(), "Down") << "an Any transition does not leave it";
    EXPECT_TRUE(rig.IsTriggerSet(go)) << "nor takes its trigger";
    rig.SetTrigger(AnimationController::ParameterId("Up"));
    world.Frames(1);
    EXPECT_EQ(rig.CurrentStateName(), "Stand") << "its own transition does";
    // Go has been waiting since the controller was in Down. The previous frame spent its one
    // transition on reaching Stand, so Walk follows a frame later.
    world.Frames(1);
    EXPECT_EQ(rig.CurrentStateName(), "Walk") << "and out of it Any applies again";
}

TEST(AnimationControllerAssetTest, BrokenAssetsFailToLoadNamingFileFieldAndExpectation) {
    const BrokenCase cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "conditions": [
            {"parameter": "P"}]}], "parameters": [{"name": "P"}]})",
         "transitions[0].to", "no state named 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A",
            "hasExitTime": true}]})",
         "transitions[0].from", "expected \"Any\" or a state name, found 'X'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [
            {"parameter": "Nope"}]}]})",
         "transitions[0].conditions[0].parameter", "no parameter named 'Nope'"},
        {R"({"parameters": [{"name": "Tool", "type": "Int"}], "states": [{"name": "A"}],
            "transitions": [{"to": "A",
                             "conditions": [{"parameter": "Tool", "mode": "Trigger"}]}]})",
         "transitions[0].conditions[0].mode",
         "expected Equals, NotEquals, Greater or Less for Int parameter 'Tool', found Trigger"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
         "transitions[0].conditions", "expected at least one condition, or hasExitTime"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name",
         "state 'A' is declared twice"},
        {R"({"parameters": [{"name": "P"}, {"name": "P", "type": "Bool"}],
            "states": [{"name": "A"}]})",
         "parameters[1].name", "parameter 'P' is declared twice"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "defaultState",
         "no state named 'Z'"},
        {R"({"states": []})", "states", "expected at least one state"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "X", "position": [
            {"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]}}]})",
         "states[0].clip.tracks[0].position[1].time", "expected keys in time order"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case gets new content, a new scene and a new error list, so one broken asset cannot
        // affect the next.
        testing_support::ContentFixture content;
        std::string json = c.json;
        // Turns {"states": ... into {"type": "AnimationControllerAsset", "states": ..., which
        // spares the table from repeating the type.
        json.insert(1, R"("type": "AnimationControllerAsset", )");
        content.AddFile("anim/Bad.controller.json", json);
        content.AddFile("s.json", R"({"type": "Scene", "objects": [{"name": "R", "components": [
          {"type": "AnimationController", "controller": "anim/Bad.controller.json"}]}]})");
        engine::Scene scene;
        engine::ContentErrors errors;
        // The asset is reached through a scene that refers to it: its errors must fail the scene's
        // load and still name the controller file, not s.json.
        EXPECT_FALSE(content.Loader().LoadScene(scene, "s.json", errors));
        bool found = false;
        // Searches the whole list, so further errors caused by the same broken asset do not fail
        // the case.
        for (const engine::ContentError& e : errors.All()) {
            if (e.file == "anim/Bad.controller.json" && e.field == c.field &&
                e.message.find(c.message) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << errors.FormatAll();
    }
}

}  // namespace
