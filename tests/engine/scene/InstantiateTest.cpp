/*
 * Checks what a copied object tree takes from its original: authored field values, references, tag
 * and layer, placement, activity, and the component matching a given one. Each test builds a small
 * scene by hand, instantiates part of it, and compares the copy with the original. Probe supplies
 * the fields to copy and writes its hooks to a journal, which is shared between tests and
 * therefore cleared before it is read.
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
    // This reference points inside the copied tree and has to follow the copy, while the one on
    // the inner probe points outside it and has to stay. Keeping the first unchanged would tie the
    // copy to its original's child.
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

// The original stands under a holder that is moved and turned: a copy under a
// parent keeps the original's local values (or, asked to, its world place); a copy
// at the root takes the original's world place and turn either way. The local
// scale is the original's in every case.
TEST(InstantiateTest, ACopyKeepsLocalValuesUnderAParentAndTheWorldPlaceAtTheRoot) {
    engine::Scene scene;
    engine::SceneObject& pivot = scene.CreateObject("Pivot");
    pivot.GetTransform().SetLocalPosition({0, 0, 100});
    engine::SceneObject& holder = scene.CreateObject("Holder");
    holder.GetTransform().SetLocalPosition({0, 5, 0});
    holder.GetTransform().SetLocalEulerAngles({0, 90, 0});
    engine::SceneObject& original = scene.CreateObject("Level", &holder);
    original.GetTransform().SetLocalPosition({1, 0, 0});
    original.GetTransform().SetLocalScale({2, 2, 2});
    // The holder's 90 degree yaw turns the local offset (1, 0, 0) into (0, 0, -1), and its
    // position then adds (0, 5, 0).
    const engine::Vec3 originalWorld = original.GetTransform().Position();  // (0, 5, -1)

    const struct {
        const char* what;
        engine::SceneObject* parent;
        bool keepWorld;
        engine::Vec3 position;  // world
        float yaw;              // world
    } cases[] = {
        {"under a parent", &pivot, false, {1, 0, 100}, 0.f},
        {"under a parent, keeping the world place", &pivot, true, originalWorld, 90.f},
        {"at the root", nullptr, false, originalWorld, 90.f},
        {"at the root, keeping the world place", nullptr, true, originalWorld, 90.f},
    };
    for (const auto& c : cases) {
        const engine::Transform& copy =
            scene.Instantiate(original, c.parent, c.keepWorld).GetTransform();
        EXPECT_EQ(copy.Owner().Parent(), c.parent) << c.what;
        // Position and yaw are compared with a tolerance because they pass through rotation
        // arithmetic; the scale is copied unchanged and can be compared exactly.
        EXPECT_LT((copy.Position() - c.position).Length(), 1e-5f) << c.what;
        EXPECT_NEAR(copy.EulerAngles().y, c.yaw, 1e-3f) << c.what;
        EXPECT_EQ(copy.LocalScale(), (engine::Vec3{2, 2, 2})) << c.what;
    }
    // Two of the four cases name the pivot as parent; the root copies must not be attached to it.
    EXPECT_EQ(pivot.ChildCount(), 2u);
}

TEST(InstantiateTest, InactiveChildOfACopyStaysDormant) {
    testing_support::Journal().clear();
    engine::Scene scene;
    engine::SceneObject& original = scene.CreateObject("Fx");
    engine::SceneObject& hidden = scene.CreateObject("Hidden", &original);
    hidden.AddComponent<Probe>().label = "hidden";
    hidden.SetActive(false);
    // Building the original may have written hooks of its own, so the journal is cleared again to
    // leave just what the copy causes.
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

    // The original carries two components of the same type, so finding the copy's counterpart by
    // type alone would return the first. The result must be the one at index 1, as the last check
    // confirms.
    Probe& copy = scene.InstantiateComponent(second, &parent);
    EXPECT_NE(&copy, &second);
    EXPECT_EQ(copy.label, "second");
    EXPECT_EQ(copy.Owner().Parent(), &parent);
    EXPECT_EQ(copy.Owner().Components()[1].get(), &copy);
}

}  // namespace
