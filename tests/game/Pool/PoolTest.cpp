// The object pool on small fixtures: first in, first out reuse, the reset that
// comes before the class check, parents and scales, templates named per class.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/Pool/Pool.h"
#include "tests/support/ContentFixture.h"

namespace {

// A unit that counts the pool's calls and notes where it stood when reset.
class GridCell : public engine::Component, public IPoolable {
    ENGINE_COMPONENT(GridCell)

    UnitType Type() const override { return UnitType::Cell; }
    engine::Transform* Transform() override { return &GetTransform(); }
    void Off() override { ++offs; }
    // Notes the parent at the moment of the call, which lets a test tell whether the pool resets a
    // unit before or after moving it under its new parent.
    void Reset() override {
        ++resets;
        parentAtReset = Owner().Parent();
    }

    int offs = 0;
    int resets = 0;
    const engine::SceneObject* parentAtReset = nullptr;
};

// A unit of the same kind and another class, without a transform of its own.
class MarkerCell : public engine::Component, public IPoolable {
    ENGINE_COMPONENT(MarkerCell)

    UnitType Type() const override { return UnitType::Cell; }
    engine::Transform* Transform() override { return nullptr; }
    void Off() override {}
    void Reset() override { ++resets; }

    int resets = 0;
};

// A scene with a pool whose templates are PREFABS (references to objects under
// Templates), and an object to parent units under.
struct PoolScene {
    explicit PoolScene(const std::string& prefabs) {
        // Both classes must be known before the scene is loaded, because its JSON names them as
        // component types.
        content.registry.RegisterComponent<GridCell>();
        content.registry.RegisterComponent<MarkerCell>();
        content.AddFile("s.json", R"({"type": "Scene", "objects": [
            {"name": "Pool", "components": [{"type": "Pool", "IPullablePrefabs": [)" +
                                      prefabs + R"(]}]},
            {"name": "Templates", "active": false, "children": [
              {"name": "Marker", "components": [{"type": "MarkerCell"}]},
              {"name": "Both", "components": [{"type": "MarkerCell"}, {"type": "GridCell"}]},
              {"name": "Cell", "position": [1, 2, 3], "scale": [2, 2, 2],
               "components": [{"type": "GridCell"}]}]},
            {"name": "Parent", "position": [10, 0, 0], "scale": [0.5, 0.5, 0.5]}]})");
        // A non-fatal check, as gtest's fatal ones return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
    }
    Pool& pool() { return *world.scene.FindObject("Pool")->GetComponent<Pool>(); }
    engine::Transform& Parent() { return world.scene.FindObject("Parent")->GetTransform(); }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST(PoolTest, NewCopiesAreMadeOnDemandAndReturnedUnitsComeBackFirstInFirstOut) {
    // The Marker template comes first in the list and has to be passed over, as it does not serve
    // GridCell.
    PoolScene scene(R"("Templates/Marker:MarkerCell", "Templates/Cell:GridCell")");
    Pool& pool = scene.pool();
    GridCell* a = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    GridCell* b = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const GridCell* original =
        scene.world.scene.FindObject("Templates/Cell")->GetComponent<GridCell>();
    EXPECT_TRUE(a != b && a != original && b != original) << "two distinct copies";
    EXPECT_EQ(a->Owner().Parent(), nullptr) << "at the scene root";
    EXPECT_EQ(a->GetTransform().Position(), (engine::Vec3{1, 2, 3})) << "at the template's place";
    // The templates stand under an inactive object; a copy at the scene root must be active all
    // the same.
    EXPECT_TRUE(a->Owner().ActiveInHierarchy());
    EXPECT_EQ(a->resets, 1);

    pool.Add(a);
    pool.Add(b);
    EXPECT_EQ(a->offs, 1);
    EXPECT_EQ(b->offs, 1);
    // The unit returned first comes back first; a stack would hand out b here.
    EXPECT_EQ(pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr), a);
    EXPECT_EQ(pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr), b);
    EXPECT_EQ(a->resets, 2) << "reset once each time it is handed out";
    EXPECT_EQ(a->offs, 1);
    GridCell* c = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    EXPECT_TRUE(c != nullptr && c != a && c != b) << "nothing idle: another copy";
}

TEST(PoolTest, AParentTakesTheUnitKeepingItsWorldPlaceAndOnlyAReusedUnitIsScaled) {
    PoolScene scene(R"("Templates/Cell:GridCell")");
    Pool& pool = scene.pool();
    const engine::Vec3 scale{3, 4, 5};

    GridCell* made = pool.Get<GridCell>(UnitType::Cell, scale, &scene.Parent());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentAtReset, nullptr) << "a new copy is reset before it is re-parented";
    EXPECT_EQ(made->Owner().Parent(), &scene.Parent().Owner());
    // The world position is kept, so under a parent at x = 10 with scale 0.5 the local position
    // becomes (-18, 4, 6).
    EXPECT_EQ(made->GetTransform().Position(), (engine::Vec3{1, 2, 3}));
    // The world scale stays 2, which takes a local scale of 2 / 0.5 = 4. The requested (3, 4, 5)
    // is ignored for a new copy.
    EXPECT_EQ(made->GetTransform().LossyScale(), (engine::Vec3{2, 2, 2}))
        << "a new copy keeps its template's scale";

    // Taken out from under the parent by hand, so that the next call shows what the pool does with
    // a unit at the root. Its local scale is then 2 again.
    made->Owner().SetParent(nullptr);
    made->GetTransform().SetPosition({7, 0, 0});
    pool.Add(made);
    ASSERT_EQ(pool.Get<GridCell>(UnitType::Cell, scale, nullptr), made);
    EXPECT_EQ(made->Owner().Parent(), nullptr) << "no parent given: parent and scale stay";
    EXPECT_EQ(made->GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));

    pool.Add(made);
    ASSERT_EQ(pool.Get<GridCell>(UnitType::Cell, scale, &scene.Parent()), made);
    EXPECT_EQ(made->parentAtReset, nullptr) << "a reused unit is reset before it is re-parented";
    EXPECT_EQ(made->Owner().Parent(), &scene.Parent().Owner());
    EXPECT_EQ(made->GetTransform().Position(), (engine::Vec3{7, 0, 0}));
    // The requested scale is set as the local one, so under the half-size parent the unit appears
    // at (1.5, 2, 2.5).
    EXPECT_EQ(made->GetTransform().LocalScale(), scale);
}

// A parent whose destruction is queued is no live object: a unit is neither put
// under it (it would go with it at the end of the frame, and the pool never
// destroys a unit) nor scaled, new or reused.
TEST(PoolTest, AParentQueuedForDestructionIsTreatedAsAbsent) {
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "a reused unit" : "a new copy");
        PoolScene scene(R"("Templates/Cell:GridCell")");
        Pool& pool = scene.pool();
        // Makes a unit and returns it at once, so that the call under test finds it idle and takes
        // the path for reused units.
        if (reused)
            pool.Add(pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr));
        // The destruction is only queued: the object can still be found by name and passed as a
        // parent until the frame runs.
        scene.world.scene.Destroy(scene.Parent().Owner());
        GridCell* unit = pool.Get<GridCell>(UnitType::Cell, {3, 4, 5}, &scene.Parent());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->Owner().Parent(), nullptr);
        EXPECT_EQ(unit->GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));
        // A handle stops being true once its object is destroyed, which a plain pointer could not
        // show.
        const engine::Handle<GridCell> kept(unit);
        scene.world.Frames(1);
        EXPECT_TRUE(kept) << "the unit outlives the parent that went";
    }
}

TEST(PoolTest, AReusedUnitOfAnotherClassIsResetAndLostToTheCall) {
    PoolScene scene(R"("Templates/Cell:GridCell")");
    Pool& pool = scene.pool();
    GridCell* a = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    pool.Add(a);
    // Idle units are kept by UnitType, not by class, and both classes answer Cell. So the request
    // for a MarkerCell takes the idle GridCell, and the failed class check ends the call with
    // null.
    EXPECT_EQ(pool.Get<MarkerCell>(UnitType::Cell, {1, 1, 1}, &scene.Parent()), nullptr);
    EXPECT_EQ(a->resets, 2) << "reset before its class was checked";
    EXPECT_EQ(a->Owner().Parent(), nullptr) << "neither re-parented nor scaled";
    GridCell* next = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    // The mismatch did not put the unit back, so this request has to make a new copy.
    EXPECT_NE(next, a) << "it left the idle list";
}

TEST(PoolTest, TheFirstTemplateOfTheRequestedClassServesAndNoneIsAWarning) {
    struct Case {
        const char* prefabs;
        const char* madeFrom;  // the template the GridCell comes from; null: none serves
    };
    // The class named after the colon decides, not what the object carries: in the first row Both
    // has a GridCell but is listed as a MarkerCell, so nothing serves. The other rows show that
    // list order decides between two fitting templates.
    for (const Case& c : {
             Case{R"("Templates/Marker:MarkerCell", "Templates/Both:MarkerCell")", nullptr},
             Case{R"("Templates/Marker:MarkerCell", "Templates/Both:GridCell",
                     "Templates/Cell:GridCell")",
                  "Templates/Both"},
             Case{R"("Templates/Cell:GridCell", "Templates/Both:GridCell")", "Templates/Cell"},
         }) {
        PoolScene scene(c.prefabs);
        // Starts after the scene is loaded, so only messages from the pool's Get are captured.
        engine::ScopedLogCapture log;
        GridCell* made = scene.pool().Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
        if (c.madeFrom == nullptr) {
            EXPECT_EQ(made, nullptr) << c.prefabs;
            EXPECT_EQ(log.sink.Lines(),
                      std::vector<std::string>{"[warning] prefab not found (context: Pool)"});
            continue;
        }
        ASSERT_NE(made, nullptr) << c.prefabs;
        const engine::SceneObject& from = *scene.world.scene.FindObject(c.madeFrom);
        // Tells the templates apart: Both has one component more than Cell and stands at the
        // origin, Cell at (1, 2, 3).
        EXPECT_EQ(made->Owner().Components().size(), from.Components().size()) << c.prefabs;
        EXPECT_EQ(made->GetTransform().Position(), from.GetTransform().Position()) << c.prefabs;
        EXPECT_TRUE(log.sink.entries.empty());
    }
}

TEST(PoolTest, AnIdleUnitThatTheSceneDestroyedIsPassedOver) {
    PoolScene scene(R"("Templates/Cell:GridCell")");
    Pool& pool = scene.pool();
    GridCell* a = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    GridCell* b = pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr);
    pool.Add(a);
    pool.Add(b);
    scene.world.scene.Destroy(a->Owner());
    // Carries out the queued destruction while the unit is still in the idle list. It was returned
    // first, so the next call meets it before b and has to skip it.
    scene.world.Frames(1);
    EXPECT_EQ(pool.Get<GridCell>(UnitType::Cell, {1, 1, 1}, nullptr), b);
}

}  // namespace
