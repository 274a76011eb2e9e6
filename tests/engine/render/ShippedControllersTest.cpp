// The animation controllers shipped in content/, driven the way the character
// and the end-of-level sequence drive them.
#include <gtest/gtest.h>

#include "engine/assembly/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/AnimationController.h"
#include "engine/runtime/Runtime.h"

namespace {

using engine::AnimationController;

// Loads controllers from the content directory and plays them on object trees built in code. The
// types are registered in the constructor's body, after the loader has been built on the registry,
// which is early enough because loading happens in Rig.
class ShippedControllersTest : public ::testing::Test {
protected:
    ShippedControllersTest() { engine::RegisterEngineTypes(registry); }

    // Builds an object named `root` with one descendant chain per path, then adds a controller
    // component and loads its asset. A failed load is reported with the collected content errors
    // but does not stop the test, as EXPECT_NE is not fatal and the component is returned either
    // way.
    AnimationController& Rig(const char* asset, const char* root,
                             std::initializer_list<const char*> paths) {
        engine::SceneObject& object = scene.CreateObject(root);
        for (const char* path : paths) {
            engine::SceneObject* parent = &object;
            std::string_view rest = path;
            // Takes one name off the front of the path per turn: "Model/ArmR/Hand" gives "Model",
            // "ArmR" and "Hand", each looked up or created under the one before.
            while (!rest.empty()) {
                const std::size_t slash = rest.find('/');
                // Without a slash, `slash` is npos and substr takes all that is left, which is the
                // last name.
                const std::string name(rest.substr(0, slash));
                engine::SceneObject* child = parent->FindChild(name);
                // Reusing a child that is already there lets "Model/Body" and "Model/Head" share
                // one "Model" instead of making two of the same name.
                parent = child != nullptr ? child : &scene.CreateObject(name, parent);
                rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
            }
        }
        auto& controller = object.AddComponent<AnimationController>();
        controller.controller = loader.Load<engine::AnimationControllerAsset>(asset, errors);
        EXPECT_NE(controller.controller, nullptr) << errors.FormatAll();
        return controller;
    }
    // Runs whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest count, so a
    // product that falls just short of a whole number loses no frame: 0.05 s gives 3 frames and
    // 0.25 s gives 15.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i)
            runtime.Frame(1.f / 60.f);
    }

    // Members are built in the order they are declared, so the registry and source must stay above
    // the loader that takes them, and the scene above the runtime.
    engine::TypeRegistry registry;
    engine::DirectorySource source{RUNNER_CONTENT_DIR};
    engine::ContentLoader loader{source, registry};
    engine::ContentErrors errors;
    engine::Scene scene;
    engine::Runtime runtime{scene};
};

// Puts the character's controller on a rig of named parts and adds short helpers that set its
// parameters and read its state.
class CharacterControllerTest : public ShippedControllersTest {
protected:
    void SetUp() override {
        character = &Rig("animation/Character.controller.json", "Player",
                         {"Model/Body", "Model/Head", "Model/ArmL", "Model/ArmR/Hand", "Model/LegL",
                          "Model/LegR"});
    }
    void Set(const char* trigger) {
        character->SetTrigger(AnimationController::ParameterId(trigger));
    }
    void Tool(int value) { character->SetInteger(AnimationController::ParameterId("Tool"), value); }
    const std::string& State() const { return character->CurrentStateName(); }

    // Points to the component that Rig adds in SetUp and is null before that, so the helpers can
    // be used only once SetUp has run.
    AnimationController* character = nullptr;
};

TEST_F(CharacterControllerTest, RunsIdlesAndStrikesWithTheToolItHolds) {
    Seconds(0.1f);
    EXPECT_EQ(State(), "Idle");
    Set("Run");
    Seconds(0.1f);
    EXPECT_EQ(State(), "Run");

    // The states expected for one value of "Tool": `regular` after "DefaultHit" alone, `final`
    // when "Hit" is set as well.
    struct Blow {
        int tool;
        const char* regular;
        const char* final;
    };
    const Blow blows[] = {{0, "DefaultHit_Hand", "Hit_Hand"},
                          {1, "DefaultHit_Axe", "Hit_Axe"},
                          {2, "DefaultHit_Sledge", "Hit_Sledge"},
                          {3, "DefaultHit_Ram", "Hit_Ram"}};
    for (const Blow& b : blows) {
        SCOPED_TRACE(b.regular);
        Tool(b.tool);
        Set("DefaultHit");
        Seconds(0.05f);
        EXPECT_EQ(State(), b.regular);
        Seconds(0.25f);
        Set("DefaultHit");  // the next blow 0.3 s later restarts the strike
        Seconds(0.05f);
        EXPECT_EQ(State(), b.regular);
        // Three frames after the second trigger a restarted strike is about 0.05 s old. One that
        // had simply gone on would be at about 0.35 s, so the time tells the two apart where the
        // state name cannot.
        EXPECT_LT(character->StateTime(), 0.06f);
        Set("Hit");
        Set("DefaultHit");  // the breaking blow sets both in one frame
        Seconds(0.05f);
        EXPECT_EQ(State(), b.final);
        // Brings the final blow to 0.35 s, longer than the 0.3 s between regular blows, so a
        // "DefaultHit" left waiting has had time to show.
        Seconds(0.3f);
        EXPECT_EQ(State(), b.final) << "the regular blow's trigger does not cut it short";
        // Together with the 0.05 s and 0.3 s above this makes 0.8 s, just past the longest swing.
        Seconds(0.45f);  // the longest final swing, the sledgehammer's, lasts 0.75 s
        EXPECT_EQ(State(), "Run") << "a blow returns to running when it ends";
    }
    Set("Idle");
    Seconds(0.05f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(CharacterControllerTest, DeathHoldsUntilTheResetAndLeavesNoStaleTrigger) {
    Set("Run");
    Seconds(0.5f);
    // Die(): StopMoving sets "Idle", then Tool -1, then "Death", all in one frame.
    Set("Idle");
    Tool(-1);
    Set("Death");
    Seconds(0.05f);
    EXPECT_EQ(State(), "Death");
    // The wall the character presses on keeps striking while it lies dead.
    for (int i = 0; i < 4; ++i) {
        // These triggers pile up over 1.2 s of lying dead. They must neither raise the character
        // now nor play as a late blow after the reset, which the checks further down look for.
        Set("DefaultHit");
        Seconds(0.3f);
        EXPECT_EQ(State(), "Death");
    }
    Set("Hit");
    Seconds(1.f);
    EXPECT_EQ(State(), "Death");

    // The next level's reset: StopMoving ("Idle"), ActivateTool(Hand) (Tool 0).
    Set("Idle");
    Tool(0);
    Seconds(0.05f);
    EXPECT_EQ(State(), "Idle");
    Seconds(1.f);
    EXPECT_EQ(State(), "Idle") << "no blow left over from the dead character";
    Set("Run");
    // Long enough for a waiting "Idle" to pull the character out of its run if one had survived.
    Seconds(2.f);
    EXPECT_EQ(State(), "Run") << "no Idle left over from Die";

    // A reset while idle (no level was played) consumes its Idle at once.
    Set("Idle");
    Seconds(0.05f);
    Set("Idle");
    Seconds(0.05f);
    Set("Run");
    Seconds(1.f);
    EXPECT_EQ(State(), "Run");
}

TEST_F(CharacterControllerTest, NothingButTheNextLevelsResetRaisesTheDeadCharacter) {
    Set("Run");
    Seconds(0.5f);
    Set("Idle");  // Die()
    Tool(-1);
    Set("Death");
    Seconds(0.05f);
    ASSERT_EQ(State(), "Death");
    // What can reach a dead character before the next level is set up.
    struct Event {
        const char* what;
        int tool;             // the "Tool" value it leaves, or -2 to keep it
        const char* trigger;  // the trigger it sets, or null
    };
    // The events run one after another on the same dead character with no reset between them, so
    // the tool value carries over: -1 at first, then 0, 1 and 0 again. The steps without a trigger
    // show that a change of tool does not end "Death" by itself.
    for (const Event e : {
             Event{"the wall it died at is struck", -2, "DefaultHit"},
             Event{"the wall breaks", -2, "Hit"},
             Event{"the wall spends the tool", 0, nullptr},
             Event{"another wall is struck", -2, "DefaultHit"},
             Event{"a tool is picked up", 1, nullptr},
             Event{"its final blow", -2, "Hit"},
             Event{"the tool is spent", 0, nullptr},
             Event{"the fire reaches it", -2, "Death"},
         }) {
        SCOPED_TRACE(e.what);
        if (e.tool != -2)
            Tool(e.tool);
        if (e.trigger != nullptr)
            Set(e.trigger);
        Seconds(0.5f);
        EXPECT_EQ(State(), "Death");
    }
    Set("Idle");  // the next level's reset
    Tool(0);
    Seconds(0.05f);
    EXPECT_EQ(State(), "Idle");
    Seconds(1.f);
    EXPECT_EQ(State(), "Idle") << "no trigger left over from the dead character";
}

TEST_F(CharacterControllerTest, TheRunMovesEveryLimbOfTheRig) {
    engine::SceneObject& model = *scene.FindObject("Player/Model");
    Set("Run");
    // Gets the run under way before the first pose is taken, so the comparison is between two
    // moments of the same state.
    Seconds(0.3f);
    const char* parts[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
    engine::Vec3 before[6];
    engine::Quat turnBefore[6];
    for (int i = 0; i < 6; ++i) {
        before[i] = model.FindChild(parts[i])->GetTransform().LocalPosition();
        turnBefore[i] = model.FindChild(parts[i])->GetTransform().LocalRotation();
    }
    engine::Transform& hand = scene.FindObject("Player/Model/ArmR/Hand")->GetTransform();
    // At a zero offset the hand would sit on the arm's pivot, and a turn of the arm alone would
    // not change its position. Moved 0.6 down, it shows the arm's rotation in its world position.
    hand.SetLocalPosition({0.f, -0.6f, 0.f});  // the end of the arm (docs/AnimationRigs.md)
    const engine::Vec3 handBefore = hand.Position();
    Seconds(0.15f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(parts[i]);
        const engine::Transform& t = model.FindChild(parts[i])->GetTransform();
        // Either change counts, since a part may be animated by turning alone or by moving alone.
        EXPECT_TRUE(t.LocalPosition() != before[i] || t.LocalRotation() != turnBefore[i]);
    }
    EXPECT_NE(hand.Position(), handBefore) << "the tool mount swings with the arm";
}

TEST_F(ShippedControllersTest, TheCameraRigShowsTheFoamSequenceAndComesBack) {
    AnimationController& rig = Rig("animation/CameraRig.controller.json", "Rig", {"Camera"});
    const engine::Transform& camera = scene.FindObject("Rig/Camera")->GetTransform();
    Seconds(0.1f);
    EXPECT_EQ(rig.CurrentStateName(), "Gameplay");
    // Kept so that the pose after "Reset" can be compared with the one the sequence started from.
    const engine::Vec3 gameplay = camera.LocalPosition();
    EXPECT_EQ(gameplay, (engine::Vec3{0.f, 7.5f, -9.5f}));

    rig.SetTrigger(AnimationController::ParameterId("EOL"));
    Seconds(2.f);
    EXPECT_EQ(rig.CurrentStateName(), "EOL");
    EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{0.f, 3.2f, 3.f}))
        << "round the right side to stand before the rig (FireFraming places the rig)";
    // The dot product of two unit directions is 1 when they agree and -1 when they are opposed.
    // Below -0.9 the camera faces backwards to within about 25 degrees, which leaves room for some
    // tilt.
    EXPECT_LT(engine::Dot(camera.Rotation() * engine::Vec3::Forward(), engine::Vec3::Forward()),
              -0.9f)
        << "looking back down the track at the fire";

    rig.SetTrigger(AnimationController::ParameterId("Reset"));
    Seconds(1.f);
    EXPECT_EQ(rig.CurrentStateName(), "Gameplay");
    EXPECT_EQ(camera.LocalPosition(), gameplay);
}

}  // namespace
