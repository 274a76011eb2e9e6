/*
 * Checks the order and timing of component hooks as scenes are loaded, objects are switched on and
 * off, copied, destroyed, and unloaded while hooks are running. Probe components write
 * "label.Hook" entries to a global journal, which the tests clear at the point from which they
 * want to observe. World advances whole frames: starts come before ticks, and queued destruction
 * is carried out at the end. PassBreaker calls back into the scene from inside a hook, to test
 * changes made during a pass.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing_support::ContentFixture;
using testing_support::Journal;
using testing_support::JournalOf;
using testing_support::Probe;
using testing_support::World;
using Strings = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is global and would otherwise carry entries over from an earlier test.
    void SetUp() override { Journal().clear(); }

    ContentFixture content;
    World world;
};

TEST_F(LifecycleTest, SceneLoadRunsAllCreationHooksThenEnableHooksThenStartsBeforeTicks) {
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a1"}, {"type": "Probe", "label": "a2"}],
         "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
        {"name": "C", "components": [{"type": "Probe", "label": "c"}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    // Within each phase the order is depth first, a parent's components before its children's and
    // a whole tree before the next root: a1, a2, b, c. Every creation hook comes before the first
    // enable hook, so an enable hook can rely on the other loaded components having been created.
    EXPECT_EQ(Journal(), (Strings{"a1.OnCreate", "a2.OnCreate", "b.OnCreate", "c.OnCreate",
                                  "a1.OnEnable", "a2.OnEnable", "b.OnEnable", "c.OnEnable"}));
    Journal().clear();
    world.Frames(1);
    EXPECT_EQ(Journal(), (Strings{"a1.OnStart", "a2.OnStart", "b.OnStart", "c.OnStart", "a1.OnTick",
                                  "a2.OnTick", "b.OnTick", "c.OnTick"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndSleepsOnDeactivation) {
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "A", "active": false, "components": [{"type": "Probe", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    world.Frames(2);
    EXPECT_TRUE(Journal().empty()) << "hooks ran on an inactive object";

    // B is active in its own right but sits under an inactive parent, so activating A alone wakes
    // both.
    engine::SceneObject& a = *world.scene.FindObject("A");
    a.SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"a.OnCreate", "b.OnCreate", "a.OnEnable", "b.OnEnable"}));
    Journal().clear();
    a.SetActive(false);
    EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "b.OnDisable"}));
    Journal().clear();
    a.SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"a.OnEnable", "b.OnEnable"})) << "creation runs only once";
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorTickedUntilEnabled) {
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a", "enabled": false}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    world.Frames(2);
    // Creation depends on the object being active, not on the component being enabled, so it
    // happens at load; enable, start and tick all wait for SetEnabled.
    EXPECT_EQ(Journal(), (Strings{"a.OnCreate"}));
    Journal().clear();
    world.scene.FindObject("A")->GetComponent<Probe>()->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(Journal(), (Strings{"a.OnEnable", "a.OnStart", "a.OnTick"}));
}

TEST_F(LifecycleTest, CopyOfTemplateRunsCreationAndEnableInsideTheCopyCallAndStartsNextFrame) {
    content.AddFile("t.json", R"({"type": "Template", "object":
        {"name": "T", "components": [{"type": "Probe", "label": "t"}],
         "children": [{"name": "U", "components": [{"type": "Probe", "label": "u"}]}]}})");
    engine::SceneObject* original = content.Loader().LoadTemplate("t.json", content.errors);
    ASSERT_NE(original, nullptr) << content.errors.FormatAll();
    EXPECT_TRUE(Journal().empty()) << "templates are not live";

    engine::SceneObject& copy = world.scene.Instantiate(*original);
    // The creation and enable hooks of the whole copy have run by the time Instantiate returns, so
    // the caller gets a live object; the start hooks wait for the next frame.
    EXPECT_EQ(Journal(), (Strings{"t.OnCreate", "u.OnCreate", "t.OnEnable", "u.OnEnable"}));
    EXPECT_EQ(copy.Find("U")->Name(), "U");
    Journal().clear();
    world.Frames(1);
    EXPECT_EQ(JournalOf("OnStart"), (Strings{"t", "u"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    engine::SceneObject& pivot = world.scene.CreateObject("Pivot");
    engine::SceneObject& oldLevel = world.scene.CreateObject("Old", &pivot);
    auto& probe = oldLevel.AddComponent<Probe>();
    probe.label = "old";
    // A handle, unlike a plain reference, can still be asked about the object after it is gone.
    const engine::Handle<engine::SceneObject> handle(&oldLevel);
    Journal().clear();

    world.scene.Destroy(oldLevel);
    world.scene.CreateObject("New", &pivot);
    EXPECT_EQ(pivot.ChildCount(), 2u) << "the old level stays until the end of the frame";
    EXPECT_EQ(pivot.Child(0)->Name(), "Old");
    EXPECT_EQ(world.scene.FindComponent<Probe>(), &probe) << "still found by queries";
    EXPECT_TRUE(handle);
    EXPECT_TRUE(Journal().empty());

    // The frame's end frees the old object, so the probe and oldLevel references must not be used
    // from here on; only the handle and the pivot are.
    world.Frames(1);
    EXPECT_EQ(pivot.ChildCount(), 1u);
    EXPECT_EQ(pivot.Child(0)->Name(), "New");
    EXPECT_FALSE(handle) << "handles read null once the object is gone";
    EXPECT_EQ(Journal(), (Strings{"old.OnDisable", "old.OnDestroy"}));
}

TEST_F(LifecycleTest, QueuedComponentGetsNoMoreTicksAndDestroyingAComponentKeepsTheObject) {
    engine::SceneObject& a = world.scene.CreateObject("A");
    auto& first = a.AddComponent<Probe>();
    auto& second = a.AddComponent<Probe>();
    world.Frames(1);
    world.scene.Destroy(second);
    world.Frames(1);
    // One tick comes from each frame. The second component was queued between the frames, and
    // removing it leaves its sibling and the object untouched.
    EXPECT_EQ(first.ticks, 2);
    EXPECT_EQ(a.Components().size(), 1u);
    EXPECT_EQ(a.GetComponent<Probe>(), &first);
}

TEST_F(LifecycleTest, DestroyingAParentAfterItsChildIsSafe) {
    engine::SceneObject& parent = world.scene.CreateObject("P");
    engine::SceneObject& child = world.scene.CreateObject("C", &parent);
    child.AddComponent<Probe>().label = "c";
    world.scene.Destroy(child);
    world.scene.Destroy(parent);
    // The child is now queued twice directly and once more through its parent, yet its destroy
    // hook must run exactly once.
    world.scene.Destroy(child);
    world.Frames(1);
    EXPECT_EQ(world.scene.ObjectCount(), 0u);
    EXPECT_EQ(JournalOf("OnDestroy"), (Strings{"c"}));
}

// Calls into its scene from one of its hooks, as a careless script might: once,
// in the frame the test arms it for.
class PassBreaker : public engine::Component {
    ENGINE_COMPONENT(PassBreaker)
public:
    // Names the hook from which the call is made; the other two then do nothing.
    enum class Hook { Start, Tick, PhysicsStep };
    Hook hook = Hook::Tick;
    std::function<void(engine::Scene&)> call;

protected:
    void OnStart() override { Fire(Hook::Start); }
    void OnTick(float) override { Fire(Hook::Tick); }
    void OnPhysicsStep(float) override { Fire(Hook::PhysicsStep); }

private:
    void Fire(Hook at) {
        if (at != hook || !call)
            return;
        // The callable is moved to a local first, so it outlives this component should the call
        // destroy it, and a hook entered again during the call finds nothing to fire. The member
        // is reset explicitly because a moved-from std::function has an unspecified value.
        const auto now = std::move(call);
        call = nullptr;
        now(GetScene());  // this component may be queued for destruction after it
    }
};

// A hook that unloads or flushes the scene in the middle of a pass over its
// components frees nothing the pass still holds (under AddressSanitizer this was
// a use after free): what it destroys takes no more hooks and goes when the pass
// ends, and the rest of the pass runs on.
TEST_F(LifecycleTest, AHookThatUnloadsOrFlushesTheSceneFreesNothingUnderThePass) {
    using Hook = PassBreaker::Hook;
    const auto unload = [](engine::Scene& s) { s.UnloadForNextScene(); };
    // Queues both objects and asks for immediate destruction, although the pass that called this
    // hook is still iterating over their components.
    const auto flush = [](engine::Scene& s) {
        s.Destroy(*s.FindObject("First"));
        s.Destroy(*s.FindObject("Second"));
        s.FlushDestroyed();
    };
    const struct {
        const char* what;
        Hook hook;
        std::function<void(engine::Scene&)> call;
        // Tick and physics cases use frame 2, so that the start pass is already over and cannot be
        // what affects the result.
        int armedFrame;  // the start pass runs in the first frame only
    } cases[] = {
        {"unload from a tick", Hook::Tick, unload, 2},
        {"flush from a tick", Hook::Tick, flush, 2},
        {"unload from a start", Hook::Start, unload, 1},
        {"flush from a start", Hook::Start, flush, 1},
        {"unload from a physics step", Hook::PhysicsStep, unload, 2},
        {"flush from a physics step", Hook::PhysicsStep, flush, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, hiding the fixture's member of the same name, since the
        // call destroys most of what the scene holds.
        World world;
        engine::SceneObject& first = world.scene.CreateObject("First");
        PassBreaker& breaker = first.AddComponent<PassBreaker>();
        breaker.hook = c.hook;
        // Added after the breaker, so its turn in the pass comes after the call. A tick from it
        // would show that a destroyed component still takes hooks.
        first.AddComponent<Probe>().label = "first";
        world.scene.CreateObject("Second").AddComponent<Probe>().label = "second";
        engine::SceneObject& kept = world.scene.CreateObject("Kept");
        // A root kept across loads survives the unload, and the flush does not name it, so both
        // kinds of call leave this probe to show that the rest of the pass still runs.
        kept.KeepAcrossLoads();
        kept.AddComponent<Probe>().label = "kept";
        if (c.armedFrame == 2)
            world.Frames(1, 0.02f);
        // Armed only now, so an earlier frame's hooks find no call and return at once. For the
        // start cases no frame has run yet, and the first one fires it.
        breaker.call = c.call;
        Journal().clear();
        world.Frames(1, 0.02f);

        EXPECT_EQ(JournalOf("OnTick"), (Strings{"kept"}))
            << "the destroyed take no hook after the call";
        EXPECT_EQ(JournalOf("OnDestroy"), (Strings{"first", "second"}));
        EXPECT_EQ(world.scene.FindObject("First"), nullptr) << "gone by the end of the frame";
        EXPECT_EQ(world.scene.FindObject("Second"), nullptr);
        EXPECT_EQ(world.scene.Roots().size(), 1u);
        // A further frame shows that the scene still works after the deferred destruction, with
        // the kept probe ticking once more.
        world.Frames(1, 0.02f);
        EXPECT_EQ(JournalOf("OnTick"), (Strings{"kept", "kept"}));
    }
}

}  // namespace

TEST_F(LifecycleTest, TheNextSceneLoadsBesideTheRootsKeptAcrossLoads) {
    content.AddFile("first.json", R"({"type": "Scene", "objects": [
        {"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}],
         "children": [{"name": "Part", "components": [{"type": "Probe", "label": "part"}]}]},
        {"name": "Level", "components": [{"type": "Probe", "label": "level"}]}]})");
    content.AddFile("second.json", R"({"type": "Scene", "objects": [
        {"name": "Keeper", "components": [{"type": "Probe", "label": "newcomer"}]},
        {"name": "Next", "components": [{"type": "Probe", "label": "next"}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "first.json"));
    engine::SceneObject& keeper = *world.scene.FindObject("Keeper");
    keeper.KeepAcrossLoads();
    // Made at run time rather than loaded from the file; it survives the unload because its root
    // is kept.
    engine::SceneObject& made = world.scene.CreateObject("Made", &keeper);
    {
        // The refused request is reported as a warning, captured here so that its text can be
        // checked; the child's own flag must stay false.
        engine::ScopedLogCapture log;
        keeper.FindChild("Part")->KeepAcrossLoads();
        EXPECT_TRUE(log.sink.Contains(
            "[warning] only a root object can be kept across scene loads (context: Part)"));
        EXPECT_FALSE(keeper.FindChild("Part")->KeptAcrossLoads());
    }
    world.Frames(1);
    Journal().clear();

    // No pass is running here, so the destruction is complete when the call returns, unlike
    // Destroy, which waits for the end of the frame.
    world.scene.UnloadForNextScene();
    EXPECT_EQ(Journal(), (Strings{"level.OnDisable", "level.OnDestroy"}))
        << "only what is not kept goes, at once";
    ASSERT_TRUE(content.LoadScene(world.scene, "second.json"));
    EXPECT_EQ(Journal(), (Strings{"level.OnDisable", "level.OnDestroy", "newcomer.OnCreate",
                                  "next.OnCreate", "newcomer.OnEnable", "next.OnEnable"}))
        << "the kept components are not woken again";
    // The kept Keeper, the new file's Keeper and Next. A root with the same name is neither merged
    // with the kept one nor replaces it.
    ASSERT_EQ(world.scene.Roots().size(), 3u);
    EXPECT_EQ(world.scene.Roots()[0], &keeper) << "kept roots first, then the new file's";
    // Two roots now share the name Keeper, and the path must still lead to the child of the kept
    // one.
    EXPECT_EQ(world.scene.FindObject("Keeper/Made"), &made);
    EXPECT_EQ(world.scene.FindObject("Level"), nullptr);
    Journal().clear();
    world.Frames(1);
    // Ticks follow the order of the roots and then depth first, so the kept tree, including its
    // child, comes before the new file's objects.
    EXPECT_EQ(JournalOf("OnTick"), (Strings{"keeper", "part", "newcomer", "next"}));
}
