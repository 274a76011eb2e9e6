/*
 * Plays TweenAppendSequence components loaded from small JSON scenes and compares scale, position,
 * turn and colour at chosen times. The fixture stores text as content files, loads it into its
 * world and steps that world by kDt; tests that need a new clock for each row make their own
 * content and world. A first play nested in the sequence made at creation adds up the delays and
 * plays an endless step once, while later plays give each tween its own delay and loops. Under
 * script control enabling plays nothing and PlayAnim does; without it PlayAnim does nothing. Wrong
 * settings must fail the load.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Animations/TweenAppendSequence.h"
#include "tests/support/ContentFixture.h"

namespace {

using TELO::Animations::TweenAppendSequence;

constexpr float kDt = 0.125f;  // exact in binary, so the times below land on frames

// A scene of plain objects and one interface element, with the presets a test adds.
class TweenAppendSequenceTest : public ::testing::Test {
protected:
    // The text in `objects` is the inside of the JSON array, so a caller with several objects
    // joins them with commas. Presets that the objects refer to are added before this call.
    bool Load(const std::string& objects) {
        content.AddFile("scenes/Anim.scene.json",
                        R"({"type": "Scene", "objects": [)" + objects + "]}");
        return content.LoadScene(world.scene, "scenes/Anim.scene.json");
    }
    // The load's errors, or an empty string when it loaded.
    std::string LoadErrors(const std::string& objects) {
        content.AddFile("scenes/Bad.scene.json",
                        R"({"type": "Scene", "objects": [)" + objects + "]}");
        // A scene of its own keeps a load that fails from touching the world's scene, and whatever
        // was built goes away on return.
        engine::Scene scene;
        // The messages go to content.errors, which is then returned whole, so tests that call this
        // in a loop empty it before each case.
        if (content.loader->LoadScene(scene, "scenes/Bad.scene.json", content.errors))
            return "";
        return content.errors.FormatAll();
    }
    // `groups` is a complete JSON array. Components that name the same preset share its steps,
    // including the target values that incremental steps change as they play.
    void Preset(const std::string& name, const std::string& groups) {
        content.AddFile(
            "settings/" + name + ".json",
            R"({"type": "AnimationSettingsObject", "_animationsSequence": )" + groups + "}");
    }
    // Parents' names are joined with slashes, as in UI/Badge. The found pointer is used unchecked,
    // so the object must already be loaded.
    engine::Transform& T(const std::string& path) {
        return world.scene.FindObject(path)->GetTransform();
    }
    // Both the object and its component must exist, since neither pointer is tested; a test
    // asserts its load first.
    TweenAppendSequence& Seq(const std::string& path) {
        return *world.scene.FindObject(path)->GetComponent<TweenAppendSequence>();
    }
    void RunUntil(double t) { world.RunUntil(t, kDt); }
    // The angle is in degrees and is worked back from a quaternion, so the tests compare it within
    // a tolerance and not as an exact float.
    float Turn(const std::string& path) { return T(path).LocalRotation().ToEuler().z; }

    // Members are destroyed in reverse order, so the world and its scene go before the content
    // they were loaded from.
    testing_support::ContentFixture content;
    testing_support::World world;
};

// The component's fields, with no default click preset unless `fields` choose
// (a key may appear only once in an object).
std::string SequenceFields(const std::string& fields) {
    // The quotes are part of the search, so a longer key that merely contains this name does not
    // count. Either value of the key, true or false, suppresses the added default.
    const bool choosesClick = fields.find("\"_useDefaultClickAnim\"") != std::string::npos;
    return (choosesClick ? "" : R"("_useDefaultClickAnim": false, )") + fields;
}

// `fields` must hold at least one member and end without a comma, because the closing brace
// follows it directly. `place` is likewise one or more whole members, put ahead of the components;
// its default leaves the object at the origin.
std::string Box(const std::string& name, const std::string& fields,
                const std::string& place = R"("position": [0, 0, 0])") {
    return R"({"name": ")" + name + R"(", )" + place +
           R"(, "components": [{"type": "TweenAppendSequence", )" + SequenceFields(fields) + "}]}";
}

// Scale 1 -> 2 from 0.5 s, a move to x 4 joined with 0.25 s more delay, and in a
// second group an endless 90 degree turn with no delay of its own; all linear.
constexpr const char* kTimeline = R"([
  {"animationsSimultanious": [
    {"animType": "scale", "Ease": "Linear", "changeVector": [2, 2, 2], "duration": 1, "delay": 0.5},
    {"animType": "movement", "Ease": "Linear", "changeVector": [4, 0, 0], "duration": 1, "delay": 0.25}]},
  {"animationsSimultanious": [
    {"animType": "rotation", "Ease": "Linear", "changeVector": [0, 0, 90], "duration": 0.5,
     "loopsAmoungt": -1}]}])";

TEST_F(TweenAppendSequenceTest, TheFirstAppearNestsWithAddedDelaysAndLaterPlaysRunOnTheirOwn) {
    Preset("Timeline", kTimeline);
    ASSERT_TRUE(Load(Box(
        "Box", R"("_useViaObjectAnim": true, "_animationViaObject": "settings/Timeline.json")")));

    // Nested, on the timeline of the sequence made at creation (t = 0): the scale
    // starts at 0.5, the move at 0.5 + 0.25 = 0.75, the turn at 0.75 + 0; the
    // endless turn plays once.
    struct Expect {
        double t;
        float scale, x, turn;
    };
    // At 1.0 the scale is 0.5 s into its second, giving 1.5; the move is 0.25 s in, giving 4 *
    // 0.25 = 1; the turn is halfway through its 0.5 s, giving 45. From 1.25 on the turn stays at
    // 90, which shows that it does not loop while nested.
    const Expect nested[] = {
        {0.5, 1.f, 0.f, 0.f},     {0.75, 1.25f, 0.f, 0.f}, {1.0, 1.5f, 1.f, 45.f},
        {1.25, 1.75f, 2.f, 90.f}, {1.5, 2.f, 3.f, 90.f},   {2.0, 2.f, 4.f, 90.f},
    };
    for (const Expect& e : nested) {
        RunUntil(e.t);
        EXPECT_FLOAT_EQ(T("Box").LocalScale().x, e.scale) << "t " << e.t;
        EXPECT_FLOAT_EQ(T("Box").LocalPosition().x, e.x) << "t " << e.t;
        EXPECT_NEAR(Turn("Box"), e.turn, 1e-3f) << "t " << e.t;
    }

    // Disabled and enabled again at 3: the reset is at once, the play in the next
    // frame (3.125), and every tween now runs on its own from there after its own
    // delay: the scale from 3.625, the move from 3.375, the endless turn from 3.125.
    RunUntil(3.0);
    Seq("Box").SetEnabled(false);
    Seq("Box").SetEnabled(true);
    EXPECT_EQ(T("Box").LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(T("Box").LocalPosition(), (engine::Vec3{0, 0, 0}));
    // The turn counts from 3.125. At 3.875 it is 0.75 s in, so 0.25 s into its second loop, at 45.
    // At 4.75 it is 1.625 s in, 0.125 s into its fourth loop, at 22.5; a turn that went back and
    // forth would read 67.5 there.
    const Expect alone[] = {
        {3.375, 1.f, 0.f, 45.f},     {3.5, 1.f, 0.5f, 67.5f}, {3.875, 1.25f, 2.f, 45.f},
        {4.25, 1.625f, 3.5f, 22.5f}, {4.75, 2.f, 4.f, 22.5f},
    };
    for (const Expect& e : alone) {
        RunUntil(e.t);
        EXPECT_FLOAT_EQ(T("Box").LocalScale().x, e.scale) << "t " << e.t;
        EXPECT_FLOAT_EQ(T("Box").LocalPosition().x, e.x) << "t " << e.t;
        // Only the size of the angle is compared below, not its direction.
        const float turn = Turn("Box");
        EXPECT_NEAR(std::fabs(turn), e.turn, 1e-3f) << "t " << e.t << ": the turn loops on its own";
    }
}

// Disabling the component completes its sequence: the tweens nested in it jump to
// their ends at once (the endless turn, nested, plays once and ends at 90).
TEST_F(TweenAppendSequenceTest, DisablingTheComponentCompletesItsSequence) {
    Preset("Timeline", kTimeline);
    ASSERT_TRUE(Load(Box(
        "Box", R"("_useViaObjectAnim": true, "_animationViaObject": "settings/Timeline.json")")));
    // At this time all three tweens are under way: the scale ends at 1.5, the move at 1.75 and the
    // turn at 1.25. No frame runs between disabling and the checks, so the jump to the ends must
    // happen inside the call.
    RunUntil(1.0);
    ASSERT_FLOAT_EQ(T("Box").LocalScale().x, 1.5f) << "halfway";
    Seq("Box").SetEnabled(false);
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 2.f);
    EXPECT_FLOAT_EQ(T("Box").LocalPosition().x, 4.f);
    EXPECT_NEAR(Turn("Box"), 90.f, 1e-3f);
}

// The enable steps kill every tween whose target is the plain object's transform,
// whoever started it, before they put it back to its standard values.
TEST_F(TweenAppendSequenceTest, EnablingKillsTheRunningTweensOfAPlainObject) {
    // With an empty list the component has nothing of its own to play, so only the move started
    // below and the reset can change the position.
    ASSERT_TRUE(Load(Box("Box", R"("_animationsSequence": [])")));
    RunUntil(0.25);
    // Linear from 0 to 10 in 1 s, so 0.25 s later x is 2.5.
    engine::Tweens::LocalMove(T("Box"), {10, 0, 0}, 1.f).SetEase(engine::Ease::Linear);
    RunUntil(0.5);
    ASSERT_FLOAT_EQ(T("Box").LocalPosition().x, 2.5f) << "a move of someone else's, under way";
    Seq("Box").SetEnabled(false);
    Seq("Box").SetEnabled(true);
    // Left alone, the move would have ended at 1.25 with x at 10, so a position still at the
    // origin shows that it was killed and not merely set back for one frame.
    RunUntil(1.5);
    EXPECT_EQ(T("Box").LocalPosition(), (engine::Vec3{0, 0, 0})) << "killed, not left to run on";
}

TEST_F(TweenAppendSequenceTest, ARestartStepRerunsTheEnableStepsAfterItsDelayAndDuration) {
    ASSERT_TRUE(Load(Box("Box", R"("_animationsSequence": [{"animationsSimultanious": [
        {"animType": "scale", "Ease": "Linear", "changeVector": [2, 2, 2], "duration": 0.25},
        {"animType": "restartAnim", "delay": 0.3, "duration": 0.5}]}])")));
    // Played at 0.125 (the frame after the load); restarted 0.8 s later, in the frame
    // at 1.0: reset to scale 1, played again at 1.125 on its own, restarted at 2.0.
    const std::pair<double, float> at[] = {{0.375, 2.f}, {0.875, 2.f}, {1.0, 1.f}, {1.125, 1.f},
                                           {1.25, 1.5f}, {1.875, 2.f}, {2.0, 1.f}, {2.25, 1.5f}};
    // A wait ends in the first frame at or after its due time: 0.125 + 0.8 = 0.925 falls to the
    // frame at 1.0, and 1.125 + 0.8 = 1.925 to the one at 2.0. The scale takes 0.25 s, so it is
    // halfway, at 1.5, one frame after each play: at 1.25 and, after the play at 2.125, at 2.25.
    for (const auto& [t, scale] : at) {
        RunUntil(t);
        EXPECT_FLOAT_EQ(T("Box").LocalScale().x, scale) << "t " << t;
    }
}

TEST_F(TweenAppendSequenceTest, UnderScriptControlOnlyCallsPlayAndPlayAnimOfAGroupIgnoresRestarts) {
    ASSERT_TRUE(
        Load(Box("Box", R"("controlableByScript": true, "hasScale": true, "_stdScale": [1, 1, 1],
        "_animationsSequence": [
          {"animationsSimultanious": [
            {"animType": "scale", "Ease": "Linear", "changeVector": [3, 3, 3], "duration": 1},
            {"animType": "restartAnim", "delay": 0.3, "duration": 0.5}],
           "startScale": [0.5, 0.5, 0.5]}])",
                 R"("position": [0, 0, 0], "scale": [2, 2, 2])")));
    auto& seq = Seq("Box");
    // The object stands at scale 2 while its standard scale is 1 and the group's startScale 0.5,
    // so the value read after a call tells which of the three was applied last.
    RunUntil(0.5);
    EXPECT_EQ(T("Box").LocalScale(), (engine::Vec3{2, 2, 2})) << "enabling plays nothing";

    seq.PlayAnim(0);
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 0.5f) << "the group's startScale after the reset";
    EXPECT_EQ(world.scene.Routines().CountOf(&seq), 0u) << "PlayAnim(n) starts no restart";
    // Half of the 1 s scale from 0.5 to 3 has passed by then: 0.5 + 2.5 * 0.5 = 1.75.
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 0.5f + 2.5f * 0.5f);

    // The first play is still running here; this one starts over from the standard scale, since
    // startScale belongs to playing a single group.
    seq.PlayAnim();
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 1.f) << "the whole list: reset, no startScale";
    EXPECT_EQ(world.scene.Routines().CountOf(&seq), 1u) << "PlayAnim() starts the restart";
    // The restart is due at 1.0 + 0.8 = 1.8, so it comes in this frame. The scale is 0.875 s into
    // its way from 1 to 3 and reads 2.75, neither reset nor played again.
    RunUntil(1.875);
    EXPECT_EQ(world.scene.Routines().CountOf(&seq), 0u)
        << "0.8 s on, the enable steps only stop the routines under script control";
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 1.f + 2.f * 0.875f);

    // At 2.75 the scale lies between 1, which a reset would give, and 3, which completing the
    // tween would give, so either one would show.
    seq.SetEnabled(false);
    seq.SetEnabled(true);
    EXPECT_EQ(world.scene.Routines().CountOf(&seq), 0u);
    EXPECT_FLOAT_EQ(T("Box").LocalScale().x, 2.75f)
        << "disabling completes no tween on its own; enabling resets nothing";
}

// Each flag governs one part of the reset. The first row turns all three off and the others turn
// on one at a time, so a flag that reached the wrong part would show in its row.
TEST_F(TweenAppendSequenceTest, ScriptPlaysResetOnlyWhatTheFlagsSelect) {
    struct Case {
        const char* flags;
        engine::Vec3 scale, position;
        float turn;
    };
    // The object stands scaled 3, at x 7, turned 30 degrees when played; its
    // standard values are scale 1, the origin... as captured: (1, 1, 1), (5, 0, 0), 0.
    const Case cases[] = {
        {R"("hasScale": false, "hasMovement": false, "hasRotation": false)",
         {3, 3, 3},
         {7, 0, 0},
         30.f},
        {R"("hasScale": true, "hasMovement": false, "hasRotation": false)",
         {1, 1, 1},
         {7, 0, 0},
         30.f},
        {R"("hasScale": false, "hasMovement": true, "hasRotation": false)",
         {3, 3, 3},
         {5, 0, 0},
         30.f},
        {R"("hasScale": false, "hasMovement": false, "hasRotation": true)",
         {3, 3, 3},
         {7, 0, 0},
         0.f},
    };
    for (const Case& c : cases) {
        testing_support::ContentFixture fresh;
        testing_support::World w;
        // No standard values are written in this scene, so they are captured from the object as
        // loaded: x 5 from its position, scale 1 and no turn.
        fresh.AddFile("scenes/A.scene.json",
                      std::string(R"({"type": "Scene", "objects": [)") +
                          Box("Box",
                              std::string(R"("controlableByScript": true, )") + c.flags +
                                  R"(, "_animationsSequence": [{"animationsSimultanious": [
                 {"animType": "movement", "changeVector": [9, 0, 0], "duration": 10, "delay": 1}]}])",
                              R"("position": [5, 0, 0])") +
                          "]}");
        ASSERT_TRUE(fresh.LoadScene(w.scene, "scenes/A.scene.json"));
        engine::SceneObject& box = *w.scene.FindObject("Box");
        auto& seq = *box.GetComponent<TweenAppendSequence>();
        seq.PlayAnim();  // a long move that the next play must kill
        w.Frames(1, kDt);
        box.GetTransform().SetLocalScale({3, 3, 3});
        box.GetTransform().SetLocalPosition({7, 0, 0});
        box.GetTransform().SetLocalRotation(engine::Quat::Euler({0, 0, 30}));
        // The scale, position and turn set by hand just before all differ from the standard
        // values, so a part that reads as standard afterwards was reset and one that keeps its
        // value was left alone.
        seq.StopAnim();  // plays like PlayAnim()
        EXPECT_EQ(box.GetTransform().LocalScale(), c.scale) << c.flags;
        EXPECT_EQ(box.GetTransform().LocalPosition(), c.position) << c.flags;
        EXPECT_NEAR(box.GetTransform().LocalRotation().ToEuler().z, c.turn, 1e-3f) << c.flags;
        // One frame of 0.125 s is well inside the step's delay of 1 s, so the position must still
        // be the one that the play left.
        w.Frames(1, kDt);
        EXPECT_EQ(box.GetTransform().LocalPosition(), c.position)
            << c.flags << ": the first move was killed, the new one waits out its delay";
    }
}

TEST_F(TweenAppendSequenceTest, WithoutScriptControlTheCallsChangeNothing) {
    ASSERT_TRUE(Load(Box("Box", R"("_animationsSequence": [{"animationsSimultanious": [
        {"animType": "movement", "changeVector": [1, 0, 0], "duration": 0.25}]}])")));
    // The play that enabling set off lasts 0.25 s and is long over by now.
    RunUntil(1.0);
    auto& seq = Seq("Box");
    // At x 3 the box is neither at the start, 0, nor at the end, 1, so a reset or a replay by any
    // of the three calls would be seen.
    T("Box").SetLocalPosition({3, 0, 0});
    seq.PlayAnim();
    seq.PlayAnim(0);
    seq.StopAnim();
    RunUntil(2.0);
    EXPECT_EQ(T("Box").LocalPosition(), (engine::Vec3{3, 0, 0}));
}

TEST_F(TweenAppendSequenceTest, IncrementalStepsOfAPresetAdvanceOncePerBuildByAnyComponent) {
    Preset("Grow", R"([{"animationsSimultanious": [
        {"animType": "scale", "changeVector": [1.2, 1.2, 1.2], "isIncrimental": true},
        {"animType": "rotation", "changeVector": [0, 0, 360], "isIncrimental": true}]}])");
    Preset("Click", R"([{"animationsSimultanious": [
        {"animType": "scale", "changeVector": [1.5, 1.5, 1.5], "isIncrimental": true}]}])");
    const std::string fields = R"("controlableByScript": true, "_useViaObjectAnim": true,
        "_animationViaObject": "settings/Grow.json")";
    ASSERT_TRUE(Load(
        Box("A", fields) + "," + Box("B", fields) + "," +
        Box("C", R"("_useDefaultClickAnim": true, "_defaultClickAnim": "settings/Click.json")")));
    // The reference reaches the shared preset's own steps, so the values that a play changes can
    // be read through it below.
    auto& steps = Seq("A").Groups()->front().animationsSimultanious;
    ASSERT_EQ(&steps, &Seq("B").Groups()->front().animationsSimultanious) << "one shared preset";
    struct Play {
        const char* who;
        float scale;
        float nextTurn;
    };
    const Play plays[] = {{"A", 1.2f, 720.f}, {"B", 2.4f, 1080.f}, {"A", 3.6f, 1440.f}};
    // The targets follow the plays of the preset, not those of one component: B's first play
    // already goes to 2.4, because A's play moved the shared step on from 1.2. After a build
    // changeVector holds the next target, so the turn reads 360 + 360 = 720 once A has played to
    // 360.
    for (const Play& p : plays) {
        Seq(p.who).PlayAnim();
        world.Frames(1, kDt);
        EXPECT_NEAR(T(p.who).LocalScale().x, p.scale, 1e-5f) << p.who;
        EXPECT_FLOAT_EQ(steps[1].changeVector.z, p.nextTurn)
            << "the turn targets 360, 720, 1080...";
    }
    // Clicking twice shows that the target stays put; a step that advanced like those above would
    // take the second click to 3. C is not under script control, and ClickAnim plays all the same.
    for (int i = 0; i < 2; ++i) {
        Seq("C").ClickAnim();
        world.Frames(1, kDt);
        EXPECT_FLOAT_EQ(T("C").LocalScale().x, 1.5f)
            << "a step only in a click group keeps a zero increment";
    }
}

TEST_F(TweenAppendSequenceTest, AColourStepSetsItsStartColourAtThePlayAndIsSkippedOnPlainObjects) {
    const std::string steps =
        R"("controlableByScript": true, "_animationsSequence": [{"animationsSimultanious": [
        {"animType": "color", "Ease": "Linear", "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1],
         "duration": 1, "delay": 5},
        {"animType": "scale", "changeVector": [2, 2, 2]}]}])";
    // Both objects get the same steps. Badge has an Image for the colour step to work on; Plain is
    // no interface element, so the step is dropped there without failing the load.
    ASSERT_TRUE(Load(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "components": [{"type": "RectTransform", "anchoredPosition": [10, 20]},
          {"type": "Image", "color": [1, 1, 1, 1]},
          {"type": "TweenAppendSequence", "_useDefaultClickAnim": false, )" +
                     steps + "}]}]}," + Box("Plain", steps)));
    // Opened before either play, so that a message about the skipped step would be caught; the
    // last check wants none.
    engine::ScopedLogCapture log;
    Seq("UI/Badge").PlayAnim();
    const engine::Image& image = *world.scene.FindObject("UI/Badge")->GetComponent<engine::Image>();
    EXPECT_EQ(image.GetColor(), (engine::Color{1, 0, 0, 1})) << "at once, though the delay is long";
    Seq("Plain").PlayAnim();
    // The 5 s delay is over and half of the 1 s fade has run, so blue is halfway from 0 to 1.
    RunUntil(5.5);
    EXPECT_FLOAT_EQ(image.GetColor().b, 0.5f);
    RunUntil(6.5);
    EXPECT_EQ(T("Plain").LocalScale(), (engine::Vec3{2, 2, 2})) << "the steps after it still play";
    EXPECT_TRUE(log.sink.entries.empty());
}

TEST_F(TweenAppendSequenceTest, AuthoringErrorsFailTheLoadNamingFileObjectAndField) {
    // These presets are sound JSON of the right type; what is wrong is using them from the fields
    // below, so the errors are reported at those fields.
    Preset("Empty", "[]");
    Preset("Tint", R"([{"animationsSimultanious": [{"animType": "color"}]}])");
    struct Case {
        const char* fields;
        const char* error;
    };
    // The element these fields go to has a RectTransform but no Image, which makes a colour step
    // an error. For a preset's step the path starts at the field that refers to the preset and
    // goes on into its groups. Indexes count from 0, so the second step is [1].
    const Case cases[] = {
        {R"("_useDefaultClickAnim": true)",
         "field 'TweenAppendSequence._defaultClickAnim': must refer to an AnimationSettingsObject "
         "while "
         "_useDefaultClickAnim is set"},
        {R"("_useDefaultClickAnim": true, "_defaultClickAnim": "settings/Empty.json")",
         "field 'TweenAppendSequence._defaultClickAnim': the preset 'settings/Empty.json' holds no "
         "group"},
        {R"("_useViaObjectAnim": true)",
         "field 'TweenAppendSequence._animationViaObject': must refer to an "
         "AnimationSettingsObject while "
         "_useViaObjectAnim is set"},
        {R"("_useViaObjectAnim": true, "_animationViaObject": "settings/Tint.json")",
         "field "
         "'TweenAppendSequence._animationViaObject._animationsSequence[0].animationsSimultanious[0]"
         ".animType': "
         "a color step needs an Image on this interface element"},
        {R"("_clickAnim": {"animationsSimultanious": [{"animType": "scale"}, {"animType": "color"}]})",
         "field 'TweenAppendSequence._clickAnim.animationsSimultanious[1].animType': a color step "
         "needs an Image"},
        // Numbers outside their ranges (content writes -1 for endless loops).
        {R"("_clickAnim": {"animationsSimultanious": [{"loopsAmoungt": -5}]})",
         "field 'TweenAppendSequence._clickAnim.animationsSimultanious[0].loopsAmoungt': expected "
         "an integer from -1 to 10000, found -5"},
        {R"("_animationsSequence": [{"animationsSimultanious": [{"delay": -0.5}]}])",
         "field 'TweenAppendSequence._animationsSequence[0].animationsSimultanious[0].delay': "
         "expected a number from 0 to 600, found -0.5"},
        {R"("_animationsSequence": [{"startScale": [1, 1e39, 1]}])",
         "field 'TweenAppendSequence._animationsSequence[0].startScale': expected an array of 3 "
         "numbers each from -10000 to 10000"},
    };
    for (const Case& c : cases) {
        content.errors = {};
        const std::string errors =
            LoadErrors(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "Label", "components": [{"type": "RectTransform"},
                {"type": "TweenAppendSequence", )" +
                       SequenceFields(c.fields) + "}]}]}");
        // The expected text is searched for within all the messages, with file and object in
        // front, so further messages beside it do not fail a case.
        EXPECT_NE(errors.find(std::string("scenes/Bad.scene.json: object 'UI/Label': ") + c.error),
                  std::string::npos)
            << c.fields << "\n"
            << errors;
    }
}

// Content that asks a script-controlled sequence for a group it does not have
// fails to load; the group list may be the sequence's own or its preset's.
TEST_F(TweenAppendSequenceTest, AnAuthoredCallForAGroupTheTargetDoesNotHaveFailsTheLoad) {
    Preset("TwoGroups", R"([{"animationsSimultanious": []}, {"animationsSimultanious": []}])");
    struct Case {
        const char* fields;
        int group;
        const char* error;  // null: the scene loads
    };
    // Groups count from 0, so a list of two has a group 1 but no group 2, and -1 is refused as
    // well. An empty object in the list is still a group and counts towards its length.
    const Case cases[] = {
        {R"("controlableByScript": true, "_animationsSequence": [{}])", 0, nullptr},
        {R"("controlableByScript": true, "_animationsSequence": [{}])", 1,
         "PlayAnimGroup(1): the target has no such group (its list has 1)"},
        {R"("controlableByScript": true, "_animationsSequence": [{}])", -1,
         "PlayAnimGroup(-1): the target has no such group (its list has 1)"},
        {R"("controlableByScript": true, "_useViaObjectAnim": true,
            "_animationViaObject": "settings/TwoGroups.json")",
         1, nullptr},
        {R"("controlableByScript": true, "_useViaObjectAnim": true,
            "_animationViaObject": "settings/TwoGroups.json")",
         2, "PlayAnimGroup(2): the target has no such group (its list has 2)"},
        // Without script control the call does nothing, whatever its group.
        {R"("_animationsSequence": [{}])", 5, nullptr},
    };
    for (const Case& c : cases) {
        content.errors = {};
        // The wrong number stands in Caller's listener, so the error must name Caller and its
        // argument field, although the list that is too short belongs to Box.
        const std::string errors =
            LoadErrors(Box("Box", c.fields) + R"(, {"name": "Caller", "components": [
              {"type": "EnableListener", "response": [
                {"target": "Box", "type": "TweenAppendSequence", "operation": "PlayAnimGroup",
                 "argument": )" +
                       std::to_string(c.group) + "}]}]}");
        // A case without an error demands empty text, so any message at all fails it.
        if (c.error == nullptr) {
            EXPECT_EQ(errors, "") << c.fields << " group " << c.group;
        } else {
            EXPECT_NE(errors.find(std::string("scenes/Bad.scene.json: object 'Caller': field "
                                              "'EnableListener.response[0].argument': ") +
                                  c.error),
                      std::string::npos)
                << c.fields << " group " << c.group << "\n"
                << errors;
        }
    }
}

TEST_F(TweenAppendSequenceTest, PlayingAGroupThatIsNotThereIsALoggedErrorAndChangesNothing) {
    ASSERT_TRUE(
        Load(Box("Box", R"("controlableByScript": true, "hasScale": true, "hasMovement": true,
        "_animationsSequence": [{"animationsSimultanious": [
          {"animType": "movement", "changeVector": [1, 0, 0], "duration": 1}]}])",
                 R"("position": [2, 0, 0])")));
    auto& seq = Seq("Box");
    // A valid play first, so that there is a running move, from x 2 to 1, for the wrong calls to
    // disturb.
    seq.PlayAnim(0);
    RunUntil(0.5);
    // Opened after the valid play, so the lines compared at the end can come only from the two
    // wrong calls and the frame after them.
    engine::ScopedLogCapture log;
    const engine::Vec3 before = T("Box").LocalPosition();
    seq.PlayAnim(1);
    seq.PlayAnim(-1);
    EXPECT_EQ(T("Box").LocalPosition(), before) << "no reset";
    // The move lowers x from 2 towards 1, so one more frame must take it below `before`. A killed
    // move would leave x where it was, and a reset would have put it back to 2.
    world.Frames(1, kDt);
    EXPECT_LT(T("Box").LocalPosition().x, before.x) << "and the running move was not killed";
    EXPECT_EQ(log.sink.Lines(),
              (std::vector<std::string>{"[error] TweenAppendSequence: PlayAnim(1): there is no "
                                        "such group (the list has 1) (context: Box)",
                                        "[error] TweenAppendSequence: PlayAnim(-1): there is no "
                                        "such group (the list has 1) (context: Box)"}));
}

TEST_F(TweenAppendSequenceTest, LoopCountsPlayOnceAtZeroAndEndlesslyWhenNegativeOnTheirOwn) {
    // Pairs the loop count with whether the move is still under way 1.5 s after the play.
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {-1, true}};
    for (const auto& [loops, stillGoing] : cases) {
        testing_support::ContentFixture fresh;
        testing_support::World w;
        fresh.AddFile(
            "scenes/L.scene.json",
            std::string(R"({"type": "Scene", "objects": [)") +
                Box("Box",
                    R"("controlableByScript": true, "_animationsSequence": [{"animationsSimultanious": [
                 {"animType": "movement", "Ease": "Linear", "changeVector": [1, 0, 0], "duration": 1, "loopsAmoungt": )" +
                        std::to_string(loops) + "}]}]") +
                "]}");
        ASSERT_TRUE(fresh.LoadScene(w.scene, "scenes/L.scene.json"));
        w.Frames(1, kDt);  // the sequence's first update: the play below runs on its own
        w.scene.FindObject("Box")->GetComponent<TweenAppendSequence>()->PlayAnim();
        // The play started at 0.125, so 1.5 s of it have run. A single play ended at x 1 after 1
        // s; with 2 or endless loops the move is halfway through its second round, at 0.5.
        w.RunUntil(1.625, kDt);
        const float x = w.scene.FindObject("Box")->GetTransform().LocalPosition().x;
        EXPECT_FLOAT_EQ(x, stillGoing ? 0.5f : 1.f) << "loops " << loops;
    }
}

}  // namespace
