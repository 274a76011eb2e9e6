/*
 * Checks ray and sphere queries against small scenes of boxes whose places, layers and trigger
 * flags fix by simple arithmetic what must be found. A test fills the fixture's world, asks a
 * query and compares names, order or distances. Result vectors are reused between queries, so the
 * exact lists also show that a query replaces what the vector held. Some tests write a transform
 * without running a frame, to see when a query brings the physics up to date.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::Body;
using physics_test::Box;
using Names = std::vector<std::string>;

// Makes a mask with one bit set: Layer(3) is 8, Layer(10) is 1024. The number must be 0 to 31,
// since a wider shift is undefined.
constexpr std::uint32_t Layer(int layer) {
    return 1u << layer;
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    engine::SceneObject& On(int layer, engine::SceneObject& object) {
        object.SetLayer(layer);
        return object;
    }
    // Keeps list order and repeats, so comparing names also checks the sorting and how many
    // colliders of one object were found.
    template <class T>
    static Names NamesOf(const std::vector<T>& list) {
        Names names;
        for (const T& entry : list) {
            // The choice must be made at compile time, because neither branch compiles for the
            // other element type.
            if constexpr (std::is_same_v<T, RaycastHit>)
                names.push_back(entry.collider->Owner().Name());
            else
                names.push_back(entry->Owner().Name());
        }
        return names;
    }

    testing_support::World world;
};

// Distances from the origin to the nearest faces: Pickup and Decor 1.5, Piece 2.5, Wall 3.5,
// FarWall 7.5. A radius of 5 therefore leaves out FarWall alone, and mask and trigger setting
// decide the rest.
TEST_F(PhysicsQueryTest, OverlapSphereFiltersByLayerMaskAndTriggers) {
    On(10, Box(world.scene, "Wall", {0.f, 0.f, 4.f}, {4.f, 2.f, 1.f}));
    On(10, Box(world.scene, "FarWall", {0.f, 0.f, -8.f}, Vec3::One()));
    On(10, Box(world.scene, "Pickup", {2.f, 0.f, 0.f}, Vec3::One(), true));
    On(9, Box(world.scene, "Decor", {-2.f, 0.f, 0.f}, Vec3::One()));
    engine::SceneObject& piece = On(10, Box(world.scene, "Piece", {0.f, 3.f, 0.f}, Vec3::One()));
    Body(piece, 1.f, false, true);
    std::vector<engine::Collider*> found;

    Physics::OverlapSphere(world.scene, {}, 5.f, Layer(10), QueryTriggers::Ignore, found);
    EXPECT_EQ(NamesOf(found), (Names{"Wall", "Piece"})) << "creation order, bodies too";
    Physics::OverlapSphere(world.scene, {}, 5.f, Layer(10), QueryTriggers::Include, found);
    EXPECT_EQ(NamesOf(found), (Names{"Wall", "Pickup", "Piece"}));
    Physics::OverlapSphere(world.scene, {}, 5.f, engine::kAllLayers, QueryTriggers::Include, found);
    EXPECT_EQ(NamesOf(found), (Names{"Wall", "Pickup", "Decor", "Piece"}));
    // The nearest faces are 1.5 away, so this must also empty the vector the last query filled.
    Physics::OverlapSphere(world.scene, {}, 1.f, engine::kAllLayers, QueryTriggers::Include, found);
    EXPECT_TRUE(found.empty()) << "nothing within 1 unit";

    world.scene.FindObject("Wall")->SetActive(false);
    Physics::OverlapSphere(world.scene, {}, 5.f, Layer(10), QueryTriggers::Ignore, found);
    EXPECT_EQ(NamesOf(found), (Names{"Piece"})) << "inactive objects leave the world";
}

TEST_F(PhysicsQueryTest, RaycastAllStopsAtTheDistanceAndTakesOnlyMaskedLayersNearestFirst) {
    On(8, Box(world.scene, "Far", {0.f, 0.f, 9.f}, Vec3::One()));
    On(8, Box(world.scene, "Middle", {0.f, 0.f, 5.f}, Vec3::One()));
    On(8, Box(world.scene, "Near", {0.f, 0.f, 2.f}, Vec3::One()));
    On(3, Box(world.scene, "Other", {0.f, 0.f, 4.f}, {2.f, 2.f, 0.2f}));
    On(8, Box(world.scene, "Ghost", {0.f, 0.f, 3.f}, Vec3::One(), true));
    const engine::Ray ray{{0.f, 0.f, 0.f}, Vec3::Forward()};
    std::vector<RaycastHit> hits;

    Physics::RaycastAll(world.scene, ray, 6.f, Layer(8), hits, QueryTriggers::Ignore);
    ASSERT_EQ(NamesOf(hits), (Names{"Near", "Middle"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.z, -1.f, 1e-3f) << "facing the ray";

    Physics::RaycastAll(world.scene, ray, 6.f, Layer(8), hits);
    EXPECT_EQ(NamesOf(hits), (Names{"Near", "Ghost", "Middle"})) << "triggers count by default";
    Physics::RaycastAll(world.scene, ray, 100.f, engine::kAllLayers, hits);
    EXPECT_EQ(NamesOf(hits), (Names{"Near", "Ghost", "Other", "Middle", "Far"}));
    Physics::RaycastAll(world.scene, ray, 1.f, engine::kAllLayers, hits);
    EXPECT_TRUE(hits.empty());
    // Starts at the centre of Near. Middle's face is then 2.5 away, while Far's is 6.5 away and
    // just past the length of 6.
    Physics::RaycastAll(world.scene, {{0.f, 0.f, 2.f}, Vec3::Forward()}, 6.f, Layer(8), hits,
                        QueryTriggers::Ignore);
    EXPECT_EQ(NamesOf(hits), (Names{"Middle"})) << "a ray from inside misses that box";

    RaycastHit nearest;
    // Near and Ghost are closer but off the mask, so the single hit is Other, at 4 - 0.1 = 3.9.
    ASSERT_TRUE(Physics::Raycast(world.scene, ray, 100.f, Layer(3), nearest));
    EXPECT_EQ(nearest.collider->Owner().Name(), "Other");
    EXPECT_NEAR(nearest.distance, 3.9f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(world.scene, ray, 100.f, Layer(5), nearest));
}

// The two frames let the physics take in the door at z 5. A query using that old place would
// report 4.5; the expected 1.5 is the door's face after the move to z 2, so pending writes must be
// taken over before the cast.
TEST_F(PhysicsQueryTest, QueriesSeeWhereGameCodeLastPutAnObject) {
    engine::SceneObject& door = Box(world.scene, "Door", {0.f, 0.f, 5.f}, Vec3::One());
    world.Frames(2);
    door.GetTransform().SetPosition({0.f, 0.f, 2.f});  // no step in between
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(world.scene, {{}, Vec3::Forward()}, 10.f, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

// A query that can find nothing on its layers (triggers counting only when it
// takes them) answers at once and leaves the moved body where the physics had it.
TEST_F(PhysicsQueryTest, AQueryWithNothingOnItsLayersLeavesTheWorldAsItWas) {
    engine::SceneObject& crate = Box(world.scene, "Crate", {0.f, 0.f, 0.f}, Vec3::One());
    // Without gravity the body stays at z 0 until a written transform is taken over, so its
    // position shows whether a query synced.
    engine::Rigidbody& body = Body(crate, 1.f, false);
    // Pad is the one collider on layer 3 and a trigger, so a query of that layer can find
    // something only if it includes triggers.
    On(3, Box(world.scene, "Pad", {0.f, 0.f, 5.f}, Vec3::One()))
        .GetComponent<engine::BoxCollider>()
        ->SetTrigger(true);
    world.Frames(1);
    crate.GetTransform().SetPosition({0.f, 0.f, 2.f});
    std::vector<engine::Collider*> found;
    std::vector<RaycastHit> hits;
    Physics::OverlapSphere(world.scene, {}, 10.f, Layer(4), QueryTriggers::Include, found);
    Physics::RaycastAll(world.scene, {{}, Vec3::Forward()}, 10.f, Layer(3), hits,
                        QueryTriggers::Ignore);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(hits.empty());
    EXPECT_FLOAT_EQ(body.Position().z, 0.f) << "no sync";
    Physics::RaycastAll(world.scene, {{}, Vec3::Forward()}, 10.f, Layer(3), hits,
                        QueryTriggers::Include);
    EXPECT_EQ(NamesOf(hits), Names{"Pad"});
    EXPECT_FLOAT_EQ(body.Position().z, 2.f) << "the trigger could be hit: synced first";
}

// Both colliders belong to the body on Cart. The ray runs at the child's height, y 3, so the hit
// must name the child's collider while its attached body is still the parent's.
TEST_F(PhysicsQueryTest, HitsOnABodyNameTheColliderOnTheChildThatWasHit) {
    engine::SceneObject& cart = world.scene.CreateObject("Cart");
    cart.AddComponent<engine::BoxCollider>();
    engine::SceneObject& flag = world.scene.CreateObject("Flag", &cart);
    flag.GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
    flag.AddComponent<engine::BoxCollider>();
    const engine::Rigidbody& body = Body(cart, 1.f, false, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world.scene, {{0.f, 3.f, -5.f}, Vec3::Forward()}, 10.f,
                                 engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Flag");
    EXPECT_EQ(hit.collider->AttachedRigidbody(), &body);
    std::vector<engine::Collider*> found;
    Physics::OverlapSphere(world.scene, {0.f, 3.f, 0.f}, 0.2f, engine::kAllLayers,
                           QueryTriggers::Include, found);
    EXPECT_EQ(NamesOf(found), (Names{"Flag"}));
}

// Ties are settled by the age of the object first and of the collider second. Younger's collider
// is the oldest of the three, so sorting by collider age alone would wrongly put it in front.
TEST_F(PhysicsQueryTest, EqualDistancesGoToTheOlderObjectThenTheOlderCollider) {
    // Objects made first, their colliders afterwards in the other order, all in one
    // place, so that the ray meets them at one distance.
    engine::SceneObject& older = world.scene.CreateObject("Older");
    engine::SceneObject& younger = world.scene.CreateObject("Younger");
    older.GetTransform().SetPosition({0.f, 0.f, 5.f});
    younger.GetTransform().SetPosition({0.f, 0.f, 5.f});
    younger.AddComponent<engine::BoxCollider>();
    older.AddComponent<engine::BoxCollider>();
    older.AddComponent<engine::BoxCollider>();
    const engine::Ray ray{{0.f, 0.f, 0.f}, Vec3::Forward()};
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(world.scene, ray, 10.f, engine::kAllLayers, hits);
    ASSERT_EQ(NamesOf(hits), (Names{"Older", "Older", "Younger"}));
    ASSERT_FLOAT_EQ(hits[0].distance, hits[2].distance);
    EXPECT_LT(hits[0].collider->InstanceId(), hits[1].collider->InstanceId());
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(world.scene, ray, 10.f, engine::kAllLayers, first));
    EXPECT_EQ(first.collider, hits[0].collider) << "Raycast gives RaycastAll's first hit";
}

// The mask applies to the layer of the object carrying the collider, here Flag on 8, and not to
// that of the object with the body, Cart on 3.
TEST_F(PhysicsQueryTest, ABodyIsHitThroughThePartOnTheAskedLayerWhateverTheLayerOfTheBody) {
    engine::SceneObject& cart = On(3, world.scene.CreateObject("Cart"));
    cart.AddComponent<engine::BoxCollider>();
    engine::SceneObject& flag = On(8, world.scene.CreateObject("Flag", &cart));
    flag.GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
    flag.AddComponent<engine::BoxCollider>();
    Body(cart, 1.f, false, true);
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(world.scene, {{0.f, 3.f, -5.f}, Vec3::Forward()}, 10.f, Layer(8), hits);
    EXPECT_EQ(NamesOf(hits), (Names{"Flag"}));
    Physics::RaycastAll(world.scene, {{0.f, 0.f, -5.f}, Vec3::Forward()}, 10.f, Layer(8), hits);
    EXPECT_TRUE(hits.empty()) << "the cart's own part is on layer 3";
    std::vector<engine::Collider*> found;
    // The sphere spans y -0.5 to 3.5 and contains the centres of both boxes, so only the mask
    // keeps Cart out.
    Physics::OverlapSphere(world.scene, {0.f, 1.5f, 0.f}, 2.f, Layer(8), QueryTriggers::Include,
                           found);
    EXPECT_EQ(NamesOf(found), (Names{"Flag"}));
}

}  // namespace
