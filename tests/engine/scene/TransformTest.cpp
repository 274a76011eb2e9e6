/*
 * Checks where scene objects end up in the world when transforms are nested, moved, rotated,
 * reparented or aimed. Each test builds a small hierarchy in its own Scene, changes local or world
 * values, and compares the results with coordinates worked out by hand. Several tests read a world
 * value before changing an ancestor, so a stale result kept from the earlier read would show up as
 * a mismatch.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

// Compares each component separately, so a failure names the axis that is off. The tolerance
// absorbs the rounding that rotations by angles such as 90 degrees leave in floats.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(TransformTest, WorldPlacementComposesParentPositionRotationAndScale) {
    engine::Scene scene;
    engine::SceneObject& parent = scene.CreateObject("P");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    engine::SceneObject& child = scene.CreateObject("C", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.GetTransform().Position(), {3, 2, 3});  // forward turned to the right, doubled
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    child.GetTransform().SetPosition({1, 2, 5});
    // The world offset from the parent is (1,2,5) - (1,2,3) = (0,0,2). Undoing the 90 degree yaw
    // gives (-2,0,0), and undoing the scale of 2 gives (-1,0,0).
    ExpectNear(child.GetTransform().LocalPosition(), {-1, 0, 0});
}

TEST(TransformTest, WorldMatrixAskedLateFollowsWhatMovedSinceThePositionWasRead) {
    engine::Scene scene;
    engine::SceneObject& parent = scene.CreateObject("P");
    engine::SceneObject& child = scene.CreateObject("C", &parent);
    engine::SceneObject& other = scene.CreateObject("O");
    other.GetTransform().SetLocalPosition({0, 5, 0});
    engine::Transform& t = child.GetTransform();
    t.SetLocalPosition({0, 0, 1});
    ExpectNear(t.Position(), {0, 0, 1});  // the matrix is not asked for yet
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    // The first request for the matrix comes after the parent moved, so it must not reuse the
    // placement read above: (1,2,3) + (0,0,1) = (1,2,4).
    ExpectNear(t.LocalToWorld().TransformPoint({}), {1, 2, 4});
    ExpectNear(t.Position(), {1, 2, 4});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // The yaw turns the child's offset (0,0,1) into (1,0,0), which is added to the parent's
    // (1,2,3).
    ExpectNear(t.Position(), {2, 2, 3});
    child.SetParent(&other, false);  // the local values stay
    ExpectNear(t.LocalToWorld().TransformPoint({0, 0, 1}), {0, 5, 2});
    ExpectNear(t.TransformPoint({0, 0, 1}), {0, 5, 2});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    engine::Scene scene;
    engine::SceneObject& pivot = scene.CreateObject("Pivot");
    pivot.GetTransform().SetLocalPosition({10, 0, 0});
    engine::SceneObject& a = scene.CreateObject("A");
    a.GetTransform().SetLocalPosition({1, 1, 1});
    engine::SceneObject& b = scene.CreateObject("B");
    b.GetTransform().SetLocalPosition({1, 1, 1});

    a.SetParent(&pivot, true);
    ExpectNear(a.GetTransform().Position(), {1, 1, 1});
    // Keeping the world position under a parent at x = 10 means the local x becomes 1 - 10 = -9.
    ExpectNear(a.GetTransform().LocalPosition(), {-9, 1, 1});
    b.SetParent(&pivot, false);
    ExpectNear(b.GetTransform().Position(), {11, 1, 1});
    EXPECT_EQ(std::vector<engine::SceneObject*>(pivot.Children().begin(), pivot.Children().end()),
              (std::vector<engine::SceneObject*>{&a, &b}));

    a.SetParent(&b);
    // After the line above the chain is pivot, b, a, so hanging pivot under a would close a loop.
    pivot.SetParent(&a);  // would make a cycle: refused
    EXPECT_EQ(pivot.Parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTripAndWorldVersionChangesWithAncestors) {
    for (const engine::Vec3 e : {engine::Vec3{10, 20, 30}, engine::Vec3{350, 120, 5},
                                 engine::Vec3{0, 270, 0}, engine::Vec3{80, 0, 45}}) {
        const engine::Quat q = engine::Quat::Euler(e);
        const engine::Quat back = engine::Quat::Euler(q.ToEuler());
        // Rotated axes are compared instead of angles, because different Euler triples can
        // describe the same rotation.
        for (const engine::Vec3 axis :
             {engine::Vec3::Right(), engine::Vec3::Up(), engine::Vec3::Forward()}) {
            ExpectNear(back * axis, q * axis);
        }
    }
    engine::Scene scene;
    engine::SceneObject& parent = scene.CreateObject("P");
    engine::SceneObject& child = scene.CreateObject("C", &parent);
    child.GetTransform().Position();  // a reader that keeps the version sees every later change
    const auto before = child.GetTransform().WorldVersion();
    parent.GetTransform().SetLocalPosition({0, 5, 0});
    // The child's own local values were not touched; the ancestor's move alone has to change its
    // version.
    EXPECT_NE(child.GetTransform().WorldVersion(), before);
    ExpectNear(child.GetTransform().Position(), {0, 5, 0});
}

TEST(TransformTest, LookAtTurnsTheForwardAxisToThePoint) {
    engine::Scene scene;
    engine::Transform& t = scene.CreateObject("Hose").GetTransform();
    t.SetPosition({0, 1, 0});
    t.LookAt({5, 1, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
}

}  // namespace
