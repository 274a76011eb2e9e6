/*
 * Runs tweens in a simulated world and checks where their targets stand at chosen moments. A test
 * asks Tweens for an animation, chains its settings onto the call, then uses Run to let game time
 * pass in fixed frames before it reads the target again. Handles and completion counters show
 * whether a tween is still alive, has finished or was stopped early. The expected values are
 * worked out by hand from the easing curve and the elapsed time, so a change to the step or a
 * duration means working them out again.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tweens;
using engine::Vec3;
using testing_support::World;

constexpr float kStep = 0.125f;  // exact in binary: positions below compare exactly

class TweenTest : public ::testing::Test {
protected:
    engine::Transform& NewTransform(const char* name = "Target") {
        return world.scene.CreateObject(name).GetTransform();
    }
    float X(const engine::Transform& t) const { return t.LocalPosition().x; }
    // Counts from the present time, so calls add up: Run(0.25) and then Run(0.75) end one second
    // after the start. The tests pass multiples of kStep, which lets whole frames fill the span.
    void Run(double seconds) { world.RunUntil(world.runtime.Now() + seconds, kStep); }

    World world;
};

TEST_F(TweenTest, MovesOverItsDurationOnGameTimeThenCompletesOnce) {
    engine::Transform& t = NewTransform();
    int completions = 0;
    engine::TweenHandle handle =
        Tweens::LocalMove(t, {8, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
    // A quarter of the one-second duration on a linear ease: 8 * 0.25 = 2.
    Run(0.25);
    EXPECT_FLOAT_EQ(X(t), 2.f);
    EXPECT_TRUE(handle);
    Run(0.75);
    EXPECT_FLOAT_EQ(X(t), 8.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle) << "a finished tween's handle reads as null";
    // Goes on for a second after the end, which is when a repeated completion callback would show.
    Run(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndEasesShapeTheWay) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    // Sets no ease on purpose: this is the tween that shows the default.
    Tweens::LocalMove(a, {1, 0, 0}, 1.f);
    Tweens::LocalMove(b, {1, 0, 0}, 1.f).SetEase(Ease::InQuad);
    Run(0.5);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, in-quad is 0.5 * 0.5 = 0.25. A linear default
    // would put A at 0.5.
    EXPECT_FLOAT_EQ(X(a), 0.75f);
    EXPECT_FLOAT_EQ(X(b), 0.25f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    engine::Transform& t = NewTransform();
    Tweens::LocalMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25);
    EXPECT_FLOAT_EQ(X(t), 0.f) << "nothing moves during the delay";
    // Moves the object while a quarter of a second of the delay is left, so the start value at
    // creation (0) and at the end of the delay (6) differ.
    t.SetLocalPosition({6, 0, 0});
    Run(0.75);
    // The time is 1.0, half a second after the delay: 6 + (10 - 6) * 0.5 = 8. A start read when
    // the tween was made would give 5.
    EXPECT_FLOAT_EQ(X(t), 8.f) << "halfway from where the object stood when the delay ended";
}

// Makes its tween from inside a frame, which a test body cannot do because it runs between frames.
class MovesOnStart : public engine::Component {
    ENGINE_COMPONENT(MovesOnStart)

protected:
    void OnStart() override {
        Tweens::LocalMove(GetTransform(), {4, 0, 0}, 1.f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameGetsNoTimeInThatFrame) {
    engine::Transform& t = NewTransform();
    t.Owner().AddComponent<MovesOnStart>();
    Run(0.125);
    EXPECT_FLOAT_EQ(X(t), 0.f) << "made in this frame's ticks: no time has passed for it";
    Run(0.25);
    // Two further frames give 4 * 0.25 = 1. Had the frame that made the tween counted as well,
    // this would be 1.5.
    EXPECT_FLOAT_EQ(X(t), 1.f);
}

// One loop type with the x positions expected for two one-second loops from 0 to 10.
struct LoopCase {
    const char* name;
    LoopType type;
    float at025;  // during the first loop
    float at125;  // during the second loop
    float atEnd;
};

TEST_F(TweenTest, LoopTypesRepeatRestartYoyoAndIncremental) {
    // At 1.25 the second loop is a quarter done. Restart begins again at 0 and gives 2.5, yoyo
    // comes back from 10 and gives 7.5, and incremental adds the first loop's 10 and gives 12.5.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 2.5f, 2.5f, 10.f},
        {"yoyo", LoopType::Yoyo, 2.5f, 7.5f, 0.f},
        {"incremental", LoopType::Incremental, 2.5f, 12.5f, 20.f},
    };
    for (const LoopCase& c : cases) {
        // A new world for each case starts the clock at zero, so the RunUntil calls below can name
        // absolute times.
        World w;
        engine::Transform& t = w.scene.CreateObject(c.name).GetTransform();
        Tweens::LocalMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(2, c.type);
        w.RunUntil(0.25, kStep);
        EXPECT_FLOAT_EQ(X(t), c.at025) << c.name;
        w.RunUntil(1.25, kStep);
        EXPECT_FLOAT_EQ(X(t), c.at125) << c.name;
        // Both loops are over at 2.0; reading at 3.0 also shows that the final value is held.
        w.RunUntil(3.0, kStep);
        EXPECT_FLOAT_EQ(X(t), c.atEnd) << c.name;
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEaseInTimeOnTheWayBack) {
    engine::Transform& t = NewTransform();
    Tweens::LocalMove(t, {1, 0, 0}, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Run(1.25);
    // A quarter into the way back stands for time 0.75 on the way out, and 0.75 * 0.75 = 0.5625.
    // Easing the return afresh would give 1 - 0.25 * 0.25 = 0.9375.
    EXPECT_FLOAT_EQ(X(t), 0.5625f) << "in-quad of 0.75 on the way back";
}

TEST_F(TweenTest, LoopCountsZeroAndOnePlayOnceNegativeRepeatsWithoutEnd) {
    engine::Transform& once0 = NewTransform("Once0");
    engine::Transform& once1 = NewTransform("Once1");
    engine::Transform& endless = NewTransform("Endless");
    engine::TweenHandle h0 = Tweens::LocalMove(once0, {1, 0, 0}, 1.f).SetLoops(0);
    engine::TweenHandle h1 = Tweens::LocalMove(once1, {1, 0, 0}, 1.f).SetLoops(1);
    engine::TweenHandle forever = Tweens::LocalMove(endless, {1, 0, 0}, 1.f)
                                      .SetEase(Ease::Linear)
                                      .SetLoops(-3, LoopType::Incremental);
    Run(1.0);
    EXPECT_FALSE(h0);
    EXPECT_FALSE(h1);
    Run(99.5);
    EXPECT_TRUE(forever);
    // After 100.5 seconds there are 100 finished loops of one unit each and half of the next.
    // Incremental looping makes the loop count readable from the position.
    EXPECT_FLOAT_EQ(X(endless), 100.5f);
}

TEST_F(TweenTest, KillStopsATargetsTweensWhereTheyStandWithoutCompleting) {
    engine::Transform& t = NewTransform("Target");
    engine::Transform& other = NewTransform("Other");
    int completions = 0;
    Tweens::LocalMove(t, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tweens::Scale(t, {2, 2, 2}, 1.f).OnComplete([&] { ++completions; });
    Tweens::LocalMove(other, {4, 0, 0}, 1.f).SetEase(Ease::Linear);
    Run(0.5);
    // The count covers both the move and the scale on this target. Both are half done, so neither
    // has had a chance to complete by itself.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FLOAT_EQ(X(t), 2.f) << "killing does not jump to the end";
    Run(1.0);
    EXPECT_FLOAT_EQ(X(t), 2.f) << "a killed tween never updates again";
    EXPECT_EQ(completions, 0) << "nor calls back";
    EXPECT_FLOAT_EQ(X(other), 4.f) << "other targets are not touched";
    // The first Kill already took this target's tweens, so none are left to count.
    EXPECT_EQ(Tweens::Kill(t), 0);

    // Starts from the 4 that the earlier tween reached, so half a second of the way to 0 leaves
    // the object at 2.
    engine::TweenHandle handle = Tweens::LocalMove(other, {0, 0, 0}, 1.f).SetEase(Ease::Linear);
    Run(0.5);
    handle.Get()->Kill();
    Run(1.0);
    EXPECT_FLOAT_EQ(X(other), 2.f) << "a tween killed through its handle stops too";
    EXPECT_FALSE(handle);
}

TEST_F(TweenTest, ALayoutRectangleAndItsTransformAreOneTargetAnImageIsItsOwn) {
    engine::SceneObject& element = world.scene.CreateObject("Element");
    auto& rect = element.AddComponent<engine::RectTransform>();
    auto& image = element.AddComponent<engine::Image>();
    Tweens::AnchorPos(rect, {10, 10}, 1.f);
    Tweens::Scale(element.GetTransform(), {2, 2, 2}, 1.f);
    Tweens::ColorTo(image, engine::Color::Black(), 1.f);
    Run(0.25);
    // Killing through the rectangle also takes the scale tween made on the transform, which is why
    // the next call finds nothing. The colour tween must survive both calls to be counted last.
    EXPECT_EQ(Tweens::Kill(rect), 2) << "anchored position and scale";
    EXPECT_EQ(Tweens::Kill(element.GetTransform()), 0);
    EXPECT_EQ(Tweens::Kill(image), 1);
}

TEST_F(TweenTest, AnchoredPositionsColoursAndWorldPositionsReachTheirEnds) {
    engine::SceneObject& parent = world.scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({100, 0, 0});
    engine::SceneObject& child = world.scene.CreateObject("Child", &parent);
    auto& rect = child.AddComponent<engine::RectTransform>();
    auto& image = child.AddComponent<engine::Image>();
    Tweens::AnchorPos(rect, {3, 1}, 1.f).SetEase(Ease::Linear);
    Tweens::ColorTo(image, {0, 0.5f, 1, 0}, 1.f).SetEase(Ease::Linear);
    // The target is a world position. With the parent at x = 100, reaching world x = 1 takes a
    // local x of 1 - 100 = -99.
    Tweens::Move(child.GetTransform(), {1, 2, 3}, 1.f);
    Run(0.25);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 0.75f) << "no snapping to whole units";
    EXPECT_FLOAT_EQ(image.GetColor().r, 0.75f);
    Run(0.75);
    EXPECT_EQ(rect.AnchoredPosition(), (engine::Vec2{3, 1}));
    EXPECT_EQ(image.GetColor(), (engine::Color{0, 0.5f, 1, 0}));
    // Compared with a tolerance because the world position is worked out through the parent.
    EXPECT_NEAR(child.GetTransform().Position().x, 1.f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -99.f, 1e-4f);
}

TEST_F(TweenTest, FullWayRotationTurnsThroughTheAnglesFastTakesTheShortestWay) {
    engine::Transform& full = NewTransform("Full");
    engine::Transform& fast = NewTransform("Fast");
    engine::Transform& still = NewTransform("Still");
    // As an orientation 720 degrees equals no turn at all, so the full way has to step through the
    // angles themselves. An eighth of the time gives 720 / 8 = 90.
    Tweens::LocalRotate(full, {0, 720, 0}, 1.f, RotateMode::FullWay).SetEase(Ease::Linear);
    Tweens::LocalRotate(fast, {0, 270, 0}, 1.f).SetEase(Ease::Linear);
    Tweens::LocalRotate(still, {0, 720, 0}, 1.f).SetEase(Ease::Linear);
    Run(0.125);
    EXPECT_NEAR(full.LocalEulerAngles().y, 90.f, 1e-3f);
    // 270 degrees is -90 the short way; an eighth of that is -11.25, read back as 360 - 11.25 =
    // 348.75.
    EXPECT_NEAR(fast.LocalEulerAngles().y, 348.75f, 1e-3f) << "-90 the short way, an eighth done";
    Run(0.375);
    EXPECT_NEAR(engine::Angle(full.LocalRotation(), engine::Quat::Identity()), 0.f, 1e-2f)
        << "halfway through two turns is a full turn";
    Run(0.125);
    EXPECT_NEAR(full.LocalEulerAngles().y, 90.f, 1e-2f) << "and it keeps turning";
    EXPECT_NEAR(engine::Angle(still.LocalRotation(), engine::Quat::Identity()), 0.f, 1e-2f)
        << "720 degrees is where it already is: the fast way does not turn";
}

TEST_F(TweenTest, WorldRotationAndIncrementalFastRotationTurnFurtherEachLoop) {
    engine::SceneObject& parent = world.scene.CreateObject("Parent");
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    engine::Transform& t = world.scene.CreateObject("Child", &parent).GetTransform();
    Tweens::Rotate(t, {0, 30, 0}, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Run(3.0);
    // The child has no turn of its own, so its world angle starts at the parent's 90. Three loops
    // of -60 end at -90, which reads as 270.
    EXPECT_NEAR(t.EulerAngles().y, 270.f, 1e-2f) << "90 -> 30 is -60 per loop: 90 - 180";
}

TEST_F(TweenTest, TweensOfDestroyedTargetsEndQuietly) {
    engine::SceneObject& object = world.scene.CreateObject("Doomed");
    int completions = 0;
    engine::TweenHandle handle =
        Tweens::Scale(object.GetTransform(), {2, 2, 2}, 1.f).OnComplete([&] { ++completions; });
    Run(0.25);
    // Destroys the target with three quarters of the tween still to run; the run that follows goes
    // well past its planned end.
    world.scene.Destroy(object);
    Run(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle);
}

TEST_F(TweenTest, EndedTweensAreReusedAndOldHandlesDoNotSeeTheNewTween) {
    engine::Transform& t = NewTransform();
    auto& system = world.scene.Extension<engine::TweenSystem>();
    engine::TweenHandle first = Tweens::Scale(t, {2, 2, 2}, 0.25f);
    Run(0.25);
    // Each pass lets its tween end before the next is made, so one slot is enough for all of them.
    // Overlapping tweens would need more slots and break the count below.
    for (int i = 0; i < 20; ++i) {
        Tweens::Scale(t, {1, 1, 1}, 0.25f);
        Run(0.25);
    }
    EXPECT_EQ(system.PoolSize(), 1u) << "one tween at a time: one pooled slot";
    // Puts a live tween into the slot that the first handle once referred to. The old handle must
    // still read as null, although the slot is in use again.
    Tweens::Scale(t, {3, 3, 3}, 1.f);
    EXPECT_FALSE(first) << "the slot was handed out again under a new id";
}

}  // namespace
