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

    engine::Routine Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            trace->push_back(name + std::to_string(i));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine Wait(float seconds, double* resumedAt) {
        co_await engine::WaitSeconds{seconds};
        *resumedAt = engine::Time::Now();
    }
    engine::Routine Until(const bool* flag, int* resumedFrame) {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        *resumedFrame = static_cast<int>(engine::Time::FrameCount());
    }
    // Stops every routine of its component in the middle of its own step.
    engine::Routine StopsItself() {
        trace->push_back("before");
        StopAllRoutines();
        trace->push_back("after");
        co_await engine::NextFrame{};
        trace->push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : object(world.scene.CreateObject("O")), runner(object.AddComponent<Runner>()) {
        runner.trace = &trace;
    }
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
    for (const Case c :
         {Case{1.f / 60.f, 0.3f, 0.3}, Case{1.f / 30.f, 0.25f, 8.0 / 30.0}, Case{0.1f, 0.f, 0.1}}) {
        World w;
        auto& r = w.scene.CreateObject("R").AddComponent<Runner>();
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
    world.Frames(3);
    EXPECT_EQ(resumedFrame, -1);
    flag = true;
    world.Frames(1);
    EXPECT_EQ(resumedFrame, 4);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentOrObjectButNotWithTheEnabledFlag) {
    runner.StartRoutine(runner.Steps("a", 100));
    runner.SetEnabled(false);
    world.Frames(1);
    EXPECT_EQ(trace.size(), 2u) << "disabling the component does not stop its routines";

    object.SetActive(false);
    world.Frames(1);
    EXPECT_EQ(trace.size(), 2u) << "deactivating the object stops them";
    EXPECT_EQ(world.scene.Routines().CountOf(&runner), 0u);

    object.SetActive(true);
    runner.StartRoutine(runner.Steps("b", 100));
    world.scene.Destroy(runner);
    world.Frames(1);
    EXPECT_EQ(world.scene.Routines().Count(), 0u) << "destroying the component stops them";
}

TEST_F(RoutineTest, StoppingARoutineFromItsOwnStepLetsTheStepFinish) {
    runner.StartRoutine(runner.StopsItself());
    world.Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(world.scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, HandleStopsOneRoutineAndReadsAsStopped) {
    engine::RoutineHandle a = runner.StartRoutine(runner.Steps("a", 100));
    runner.StartRoutine(runner.Steps("b", 100));
    EXPECT_TRUE(a.IsRunning());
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
