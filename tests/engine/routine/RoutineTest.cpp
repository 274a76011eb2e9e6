/*
 * Runs component routines (coroutines) frame by frame and checks when they resume and what stops
 * them. Runner's coroutines append to a trace owned by the test. Each test starts them through
 * StartRoutine, advances a World by whole frames, then compares the trace and the scheduler's
 * count of live routines. A routine's first step runs inside StartRoutine, so the trace pointer
 * has to be set before Steps or StopsItself is started.
 */
#include <gtest/gtest.h>

#include "engine/routine/Routine.h"
#include "engine/runtime/Time.h"
#include "tests/support/ContentFixture.h"

namespace {

using testing_support::World;

// A component whose routines write to a shared trace.
class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)

    std::vector<std::string>* trace = nullptr;

    // The name is taken by value because the coroutine keeps its parameters across suspensions; a
    // reference to the caller's temporary string would dangle after the first frame. The routine
    // ends one resume after its last entry: with count 2 it writes 0 in the start, 1 in the next
    // frame, and finishes in the frame after that.
    engine::Routine Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            trace->push_back(name + std::to_string(i));
            co_await engine::NextFrame{};
        }
    }
    // The result goes through a pointer since the caller is long past StartRoutine when the wait
    // ends, so the target has to outlive the routine.
    engine::Routine Wait(float seconds, double* resumedAt) {
        co_await engine::WaitSeconds{seconds};
        *resumedAt = engine::Time::Now();
    }
    engine::Routine Until(const bool* flag, int* resumedFrame) {
        // The lambda copies the pointer, not the bool, so each check reads the caller's current
        // value.
        co_await engine::WaitUntil{[flag] { return *flag; }};
        *resumedFrame = static_cast<int>(engine::Time::FrameCount());
    }
    // Stops every routine of its component in the middle of its own step, by
    // StopAllRoutines or by disabling the component.
    engine::Routine StopsItself(bool byDisabling) {
        trace->push_back("before");
        if (byDisabling) {
            // This runs while the coroutine's own body is executing, so its frame has to stay
            // alive until the next suspension; "after" in the trace proves that it does.
            SetEnabled(false);
        } else {
            StopAllRoutines();
        }
        trace->push_back("after");
        // The stopped routine suspends here and is not resumed, which is why the last entry stays
        // out of the trace.
        co_await engine::NextFrame{};
        trace->push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : object(world.scene.CreateObject("O")), runner(object.AddComponent<Runner>()) {
        runner.trace = &trace;
    }
    // The world is declared before the two references because members are initialised in
    // declaration order and both references are taken from it.
    World world;
    engine::SceneObject& object;
    Runner& runner;
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrameInStartOrder) {
    runner.StartRoutine(runner.Steps("a", 3));
    runner.StartRoutine(runner.Steps("b", 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0"}));
    world.Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
    // Frame two writes a2 and lets b run off its end; frame three does the same for a. Three
    // frames in all are needed before the count drops to zero.
    world.Frames(2);
    EXPECT_EQ(trace.back(), "a2");
    EXPECT_EQ(world.scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, SecondsAreCountedOnGameTimeFromTheStartOfTheWait) {
    struct Case {
        float dt;
        float wait;
        double expected;
    };
    // A wait ends in the first frame at or past its due time. 0.3 s at 60 fps is 18 whole frames;
    // 0.25 s at 30 fps falls between frame 7 (0.233) and frame 8 (0.267), so it resumes at 8/30; a
    // zero wait still costs one frame.
    for (const Case c :
         {Case{1.f / 60.f, 0.3f, 0.3}, Case{1.f / 30.f, 0.25f, 8.0 / 30.0}, Case{0.1f, 0.f, 0.1}}) {
        World w;
        auto& r = w.scene.CreateObject("R").AddComponent<Runner>();
        // One frame passes first so that the wait begins at a non-zero game time; a wait measured
        // from time zero would then show up as a wrong difference.
        w.Frames(1, c.dt);
        const double startedAt = w.runtime.Now();
        double resumedAt = -1.0;
        r.StartRoutine(r.Wait(c.wait, &resumedAt));
        w.RunUntil(startedAt + c.wait + 1.0, c.dt);
        EXPECT_NEAR(resumedAt - startedAt, c.expected, 1e-6) << "dt " << c.dt << " wait " << c.wait;
    }
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
    bool flag = false;
    int resumedFrame = -1;
    runner.StartRoutine(runner.Until(&flag, &resumedFrame));
    // The condition is false through frames 1 to 3, so the marker keeps its -1. It turns true
    // between frames, and frame 4 is the first to see it.
    world.Frames(3);
    EXPECT_EQ(resumedFrame, -1);
    flag = true;
    world.Frames(1);
    EXPECT_EQ(resumedFrame, 4);
}

TEST(RoutineLifecycleTest, RoutinesStopForGoodWhenTheComponentIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        void (*stop)(engine::Scene&, engine::SceneObject& parent, Runner&);
        // Null for the destruction case, where the component no longer exists and its reference
        // must not be used again.
        void (*restore)(engine::SceneObject& parent, Runner&);
        std::size_t steps;  // a0, a1, and a2 when the stop waits for the end of the frame
    };
    const Case cases[] = {
        {"disabling the component",
         [](engine::Scene&, engine::SceneObject&, Runner& r) { r.SetEnabled(false); },
         [](engine::SceneObject&, Runner& r) { r.SetEnabled(true); }, 2},
        {"deactivating its object",
         [](engine::Scene&, engine::SceneObject&, Runner& r) { r.Owner().SetActive(false); },
         [](engine::SceneObject&, Runner& r) { r.Owner().SetActive(true); }, 2},
        {"deactivating an ancestor",
         [](engine::Scene&, engine::SceneObject& p, Runner&) { p.SetActive(false); },
         [](engine::SceneObject& p, Runner&) { p.SetActive(true); }, 2},
        {"destroying the component (carried out at the end of the frame)",
         [](engine::Scene& s, engine::SceneObject&, Runner& r) { s.Destroy(r); }, nullptr, 3},
    };
    for (const Case& c : cases) {
        World world;
        engine::SceneObject& parent = world.scene.CreateObject("Parent");
        Runner& runner = world.scene.CreateObject("O", &parent).AddComponent<Runner>();
        std::vector<std::string> trace;
        runner.trace = &trace;
        // A hundred steps are far more than the frames run here, so a count of zero can come only
        // from the stop and not from the routine finishing.
        runner.StartRoutine(runner.Steps("a", 100));
        world.Frames(1);
        c.stop(world.scene, parent, runner);
        // The trace holds a0 and a1 at this point. A disabled or deactivated component adds
        // nothing more, while a destroyed one still gets a2 in the first of these frames, before
        // the destruction is carried out at its end.
        world.Frames(2);
        EXPECT_EQ(trace.size(), c.steps) << c.what;
        EXPECT_EQ(world.scene.Routines().Count(), 0u) << c.what;
        if (c.restore != nullptr) {
            c.restore(parent, runner);
            world.Frames(2);
            EXPECT_EQ(trace.size(), c.steps) << c.what << ": enabling again resumes nothing";
        }
    }
}

TEST_F(RoutineTest, StartingOnADisabledComponentIsRefusedAndEnablingItAgainAllowsIt) {
    runner.SetEnabled(false);
    // Calling Steps creates the coroutine without running its body, so a refused start leaves no
    // a0 in the trace.
    EXPECT_FALSE(runner.StartRoutine(runner.Steps("a", 2)).IsRunning());
    EXPECT_TRUE(trace.empty());
    runner.SetEnabled(true);
    EXPECT_TRUE(runner.StartRoutine(runner.Steps("b", 2)).IsRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"b0"}));
}

TEST(RoutineLifecycleTest, StoppingARoutineFromItsOwnStepLetsTheStepFinish) {
    for (const bool byDisabling : {false, true}) {
        World world;
        Runner& runner = world.scene.CreateObject("O").AddComponent<Runner>();
        std::vector<std::string> trace;
        runner.trace = &trace;
        runner.StartRoutine(runner.StopsItself(byDisabling));
        world.Frames(2);
        EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"})) << byDisabling;
        EXPECT_EQ(world.scene.Routines().Count(), 0u) << byDisabling;
    }
}

TEST_F(RoutineTest, HandleStopsOneRoutineAndReadsAsStopped) {
    engine::RoutineHandle a = runner.StartRoutine(runner.Steps("a", 100));
    runner.StartRoutine(runner.Steps("b", 100));
    EXPECT_TRUE(a.IsRunning());
    // Both handles refer to the same routine, so stopping it through one must also be visible
    // through the copy.
    engine::RoutineHandle copy = a;
    runner.StopRoutine(a);
    EXPECT_FALSE(a);
    EXPECT_FALSE(copy.IsRunning());
    world.Frames(1);
    EXPECT_EQ(trace.back(), "b1");
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object.SetActive(false);
    const engine::RoutineHandle h = runner.StartRoutine(runner.Steps("a", 2));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(trace.empty());
}

}  // namespace

// The routines of two owners are interleaved as a, x, b, y, c, so removing some of one owner's
// must leave both the other's chain and the overall start order intact.
TEST(RoutineOwnerTest, StoppingOneComponentsRoutinesLeavesAnothersInStartOrder) {
    World world;
    std::vector<std::string> trace;
    Runner& first = world.scene.CreateObject("First").AddComponent<Runner>();
    Runner& second = world.scene.CreateObject("Second").AddComponent<Runner>();
    first.trace = second.trace = &trace;
    first.StartRoutine(first.Steps("a", 100));
    second.StartRoutine(second.Steps("x", 100));
    engine::RoutineHandle middle = first.StartRoutine(first.Steps("b", 100));
    second.StartRoutine(second.Steps("y", 100));
    first.StartRoutine(first.Steps("c", 100));
    first.StopRoutine(middle);  // out of the middle of its owner's chain
    engine::RoutineScheduler& routines = world.scene.Routines();
    EXPECT_EQ(routines.CountOf(&first), 2u);
    EXPECT_EQ(routines.CountOf(&second), 2u);
    first.StopAllRoutines();
    EXPECT_EQ(routines.CountOf(&first), 0u);
    trace.clear();
    world.Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"x1", "y1"}));
    // d0 is written during this call, and d1 in the next frame after x and y have been stopped, so
    // the trace gains exactly two entries.
    first.StartRoutine(first.Steps("d", 100));
    second.StopAllRoutines();
    world.Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"x1", "y1", "d0", "d1"}));
    EXPECT_EQ(routines.Count(), 1u);
}
