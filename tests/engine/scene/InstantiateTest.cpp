/*
 * Checks what a copy made by the scene takes over from its original and what it leaves behind.
 * Each test builds a small original in code, copies it once or twice, then compares fields,
 * references, placement or hooks with the original's. The last test copies through a component
 * instead of an object and expects the matching component of the new object back.
 */
#include <gtest/gtest.h>

#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing_support::ContentFixture;
using testing_support::Probe;

TEST(InstantiateTest, CopyKeepsFieldValuesAndPointsInnerReferencesIntoTheCopy) {
    ContentFixture content;
    engine::Scene scene;
    engine::SceneObject& outside = scene.CreateObject("Outside");
    engine::SceneObject& original = scene.CreateObject("Original");
    engine::SceneObject& inner = scene.CreateObject("Inner", &original);
    auto& probe = original.AddComponent<Probe>();
    probe.label = "copied";
    probe.number = 7;
    // This reference stays inside the copied subtree, while the one on Inner leads out of it to
    // Outside. The pair covers both outcomes: the first must lead to the copy's own Inner, the
    // second must still reach the shared object.
    probe.target = &inner;
    probe.ticks = 99;  // run-time state, not authored
    auto& outer = inner.AddComponent<Probe>();
    outer.target = &outside;
    original.SetTag("Player");
    original.SetLayer(10);

    engine::SceneObject& copy = scene.Instantiate(original);
    auto* copiedProbe = copy.GetComponent<Probe>();
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->label, "copied");
    EXPECT_EQ(copiedProbe->number, 7);
    EXPECT_EQ(copiedProbe->ticks, 0) << "only authored fields are copied";
    EXPECT_EQ(copiedProbe->target.Get(), copy.FindChild("Inner")) << "inner reference re-pointed";
    EXPECT_EQ(copy.FindChild("Inner")->GetComponent<Probe>()->target.Get(), &outside)
        << "outer reference kept";
    EXPECT_EQ(copy.Tag(), "Player");
    EXPECT_EQ(copy.Layer(), 10);
}

TEST(InstantiateTest, CopyUnderAParentKeepsLocalValuesOrWorldPlacement) {
    engine::Scene scene;
    engine::SceneObject& pivot = scene.CreateObject("Pivot");
    pivot.GetTransform().SetLocalPosition({0, 0, 100});
    engine::SceneObject& original = scene.CreateObject("Level");
    original.GetTransform().SetLocalPosition({1, 0, 0});

    // Without the third argument the local (1, 0, 0) is carried over, which puts this copy at
    // world (1, 0, 100). The copy made with true stays at world (1, 0, 0), so its local z has to
    // become -100.
    engine::SceneObject& local = scene.Instantiate(original, &pivot);
    EXPECT_EQ(local.GetTransform().LocalPosition(), (engine::Vec3{1, 0, 0}));
    engine::SceneObject& world = scene.Instantiate(original, &pivot, true);
    EXPECT_EQ(world.GetTransform().Position(), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(local.Parent(), &pivot);
    EXPECT_EQ(pivot.ChildCount(), 2u);
}

TEST(InstantiateTest, InactiveChildOfACopyStaysDormant) {
    testing_support::Journal().clear();
    engine::Scene scene;
    engine::SceneObject& original = scene.CreateObject("Fx");
    engine::SceneObject& hidden = scene.CreateObject("Hidden", &original);
    hidden.AddComponent<Probe>().label = "hidden";
    hidden.SetActive(false);
    // Drops whatever building the original logged, so the final check speaks for the copy alone.
    testing_support::Journal().clear();

    engine::SceneObject& copy = scene.Instantiate(original);
    EXPECT_FALSE(copy.FindChild("Hidden")->ActiveInHierarchy());
    EXPECT_TRUE(testing_support::Journal().empty());
}

TEST(InstantiateTest, CopyingAComponentGivesTheCopysComponentInTheSamePlace) {
    engine::Scene scene;
    engine::SceneObject& original = scene.CreateObject("Speakers");
    original.AddComponent<Probe>().label = "first";
    auto& second = original.AddComponent<Probe>();
    second.label = "second";
    engine::SceneObject& parent = scene.CreateObject("Parent");

    Probe& copy = scene.InstantiateComponent(second, &parent);
    EXPECT_NE(&copy, &second);
    EXPECT_EQ(copy.label, "second");
    EXPECT_EQ(copy.Owner().Parent(), &parent);
    // The original has two Probes, so a lookup by type would find "first". The returned reference
    // must be the component at index 1, the place that second holds in its owner.
    EXPECT_EQ(copy.Owner().Components()[1].get(), &copy);
}

}  // namespace
