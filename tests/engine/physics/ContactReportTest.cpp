/*
 * Builds small scenes, steps them, and checks which contact and trigger reports reach the objects
 * involved, how often and in what order. The tests attach a recording component to one or both
 * sides of a pair and compare its log of strings such as "Begin Ground" with the expected list, so
 * a repeated or misplaced report fails as surely as a lost one. Objects and their recorders are
 * set up before the first step, since the logs are read as complete histories. Several tests then
 * change the scene between steps, or from inside a report, and check how the open contacts end.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Vec3;
using physics_test::Ball;
using physics_test::Body;
using physics_test::Box;
using physics_test::Reports;
using testing_support::World;
using Strings = std::vector<std::string>;

class ContactReportTest : public ::testing::Test {
protected:
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0. A unit crate at rest
    // on it therefore has its centre at 0.5.
    engine::SceneObject& Ground() {
        return Box(world.scene, "Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    }

    // GoogleTest builds a new fixture for each test, so no object, log or clock time carries over
    // between tests.
    World world;
};

TEST_F(ContactReportTest, FallingBoxComesToRestWithOneBeginAndNoEnd) {
    auto& groundReports = Ground().AddComponent<Reports>();
    engine::SceneObject& crate = Box(world.scene, "Crate", {0.f, 3.f, 0.f}, Vec3::One());
    const engine::Rigidbody& body = Body(crate);
    auto& crateReports = crate.AddComponent<Reports>();

    world.RunUntil(4.0);
    EXPECT_EQ(crateReports.log, (Strings{"Begin Ground"}));
    EXPECT_EQ(groundReports.log, (Strings{"Begin Crate"}));
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f) << "rests on the ground";
    EXPECT_LT(body.Velocity().Length(), 0.01f);

    // The log holds a single entry, so the last contact is that of the first touch and not of the
    // resting pose.
    const engine::Contact& seenByCrate = crateReports.lastContact;
    EXPECT_EQ(seenByCrate.collider, crate.GetComponent<engine::Collider>());
    EXPECT_EQ(seenByCrate.OtherObject().Name(), "Ground");
    EXPECT_EQ(seenByCrate.OtherBody(), nullptr) << "the ground is static";
    EXPECT_GT(seenByCrate.normal.y, 0.99f) << "pointing from the ground up to the crate";
    EXPECT_NEAR(seenByCrate.point.y, 0.f, 0.1f) << "the first touch finds it a little way in";
    // The ground gets the same touch mirrored: the crate's body is now the other one, and the
    // normal changes sign because it points towards the object that receives the report.
    EXPECT_EQ(groundReports.lastContact.OtherBody(), &body);
    EXPECT_LT(groundReports.lastContact.normal.y, -0.99f);
}

struct Passer {
    const char* name;
    bool withBody;
    // Makes no difference when withBody is false, because no body is created then.
    bool kinematic;

    // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
    // instead of the raw bytes.
    friend void PrintTo(const Passer& c, std::ostream* os) { *os << c.name; }
};

class TriggerPassTest : public ::testing::TestWithParam<Passer> {};

TEST_P(TriggerPassTest, BodyPassingThroughEntersStaysEveryStepAndExits) {
    const Passer passer = GetParam();
    World world;
    auto& gateReports =
        Box(world.scene, "Gate", {0.f, 0.f, 5.f}, {2.f, 2.f, 1.f}, true).AddComponent<Reports>();
    engine::SceneObject& runner = Ball(world.scene, "Runner", {0.f, 0.f, 0.f}, 0.5f);
    auto& runnerReports = runner.AddComponent<Reports>();
    engine::Rigidbody* body = nullptr;
    if (passer.withBody) {
        body = &Body(runner, 1.f, false, passer.kinematic);
        // The kinematic runner gets this velocity too, but the loop below moves it by hand. The
        // final z of 10 is 100 moves of 0.1, so the velocity must not move it a second time.
        body->SetVelocity({0.f, 0.f, 5.f});
    }
    // 5 units per second for 2 seconds: through the gate and out again.
    for (int step = 0; step < 100; ++step) {
        // These runners are carried by their transform, 0.1 a step, which equals the dynamic
        // body's 5 units per second times 0.02 s. The move comes before the frame so that the step
        // sees the new place.
        if (body == nullptr || passer.kinematic) {
            engine::Transform& t = runner.GetTransform();
            t.SetPosition(t.Position() + Vec3{0.f, 0.f, 0.1f});
        }
        world.runtime.Frame(0.02f);
    }

    if (!passer.withBody) {
        EXPECT_TRUE(gateReports.log.empty()) << "a trigger reports only colliders with a body";
        return;
    }
    EXPECT_NEAR(runner.GetTransform().Position().z, 10.f, 1e-3f);
    // Must stop the test here on a short log, as front() and back() on an empty vector are
    // undefined.
    ASSERT_GE(gateReports.log.size(), 2u);
    EXPECT_EQ(gateReports.log.front(), "Enter Runner");
    EXPECT_EQ(gateReports.log.back(), "Exit Runner");
    // The gate's half depth of 0.5 plus the ball's radius of 0.5 gives the 1 unit of reach used
    // for the bounds below.
    const int stays = gateReports.Count("Stay Runner");
    EXPECT_EQ(stays + 2, static_cast<int>(gateReports.log.size())) << "nothing else in between";
    // Overlapping while the centres are less than 1 unit apart along z: 2 units at
    // 0.1 per step, give or take a step at each edge.
    EXPECT_GE(stays, 18);
    EXPECT_LE(stays, 22);
    // Turns each gate entry into its counterpart by keeping the word before the space: "Enter
    // Runner" becomes "Enter Gate".
    Strings expectedForRunner;
    for (const std::string& e : gateReports.log)
        expectedForRunner.push_back(e.substr(0, e.find(' ')) + " Gate");
    EXPECT_EQ(runnerReports.log, expectedForRunner) << "the body's side hears the same";
}

// The last argument names the instances after the case. GoogleTest requires such names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Passers, TriggerPassTest,
                         ::testing::Values(Passer{"Dynamic", true, false},
                                           Passer{"Kinematic", true, true},
                                           Passer{"StaticCollider", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactReportTest, ARunnerThroughARowOfTriggersIsInOneAtATimeAndLeavesEachAsItExits) {
    // Reaches from z = -10 to 110. The last gate is centred at 4 + 3 * 29 = 91 and the runner
    // covers about 800 * 0.12 = 96 units, so it clears them all while still above the ground.
    Box(world.scene, "Ground", {0.f, -0.5f, 50.f}, {4.f, 1.f, 120.f});
    for (int i = 0; i < 30; ++i)
        Box(world.scene, "Gate", {0.f, 1.f, 4.f + 3.f * static_cast<float>(i)}, {2.f, 2.f, 1.f},
            true);
    engine::SceneObject& runner = Ball(world.scene, "Runner", {0.f, 1.f, 0.f}, 0.5f);
    Body(runner, 1.f, false).SetVelocity({0.f, 0.f, 6.f});
    auto& reports = runner.AddComponent<Reports>();
    // Kept across steps, so each log entry is handled once, in the step that delivered it.
    std::size_t seen = 0;
    // Enters less exits so far. The gates share one name, so the log can't tell which gate an
    // entry belongs to, only how many are open.
    int inside = 0;
    for (int step = 0; step < 800; ++step) {
        world.runtime.Frame(0.02f);
        const float z = runner.GetTransform().Position().z;
        for (; seen < reports.log.size(); ++seen) {
            const std::string& e = reports.log[seen];
            inside += e == "Enter Gate" ? 1 : e == "Exit Gate" ? -1 : 0;
            // Gates span z 3.5..4.5, 6.5..7.5 and so on; the ball's radius is 0.5, so it
            // is in a gate from 0 to 2 units past `3 + 3i`; it moves 0.12 a step.
            const float into = std::fmod(z - 3.f, 3.f);
            // The ball is out at 2 units, and the first step past that ends at 2.12 at most. An
            // exit one step later would come beyond 2.12, and the limit of 2.2 leaves little room
            // for it.
            if (e == "Exit Gate") {
                EXPECT_LT(into, 2.2f) << "left a gate late, at z " << z;
            }
        }
        // Checked after all of the step's entries, so an exit and an enter within one step may
        // come in either order.
        ASSERT_LE(inside, 1) << "in two gates at once at z " << z;
    }
    EXPECT_EQ(reports.Count("Enter Gate"), 30);
    EXPECT_EQ(reports.Count("Exit Gate"), 30);
}

TEST_F(ContactReportTest, ABodyAsleepInsideATriggerStaysEveryStep) {
    Ground();
    auto& zone =
        Box(world.scene, "Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f}, true).AddComponent<Reports>();
    // Starts inside the zone, which spans y from 0 to 2, and drops only half a unit to rest at
    // 0.5, so it never leaves it.
    engine::SceneObject& crate = Box(world.scene, "Crate", {0.f, 1.f, 0.f}, Vec3::One());
    Body(crate);
    int stepsInside = 0;
    for (int step = 0; step < 250; ++step) {  // 5 seconds: the crate falls asleep after 2
        world.runtime.Frame(0.02f);
        // The count is 0 before the enter and 1 from then on, so the sum is the number of steps
        // since, the enter's own included. An enter in the first of the 250 steps gives 250, hence
        // 249 stays.
        stepsInside += zone.Count("Enter Crate");
    }
    EXPECT_EQ(zone.Count("Enter Crate"), 1);
    EXPECT_EQ(zone.Count("Exit Crate"), 0);
    EXPECT_EQ(zone.Count("Stay Crate"), stepsInside - 1) << "a stay in every step after the enter";
}

enum class Leave { DisableCollider, DeactivateObject, DestroyObject };

struct LeaveCase {
    const char* name;
    Leave how;
    bool groundHearsIt;  // whether the leaving party's own components get the end

    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeavingTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTest, GroundLeavingEndsTheContactOfTheBodyOnIt) {
    const LeaveCase c = GetParam();
    World world;
    engine::SceneObject& ground = Box(world.scene, "Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    auto& groundReports = ground.AddComponent<Reports>();
    engine::SceneObject& crate = Box(world.scene, "Crate", {0.f, 0.6f, 0.f}, Vec3::One());
    Body(crate);
    auto& crateReports = crate.AddComponent<Reports>();
    world.RunUntil(1.0);
    ASSERT_EQ(crateReports.log, (Strings{"Begin Ground"}));
    // Drops the begin from landing, so the ground's log shows only what the leaving causes.
    groundReports.log.clear();

    switch (c.how) {
        case Leave::DisableCollider:
            ground.GetComponent<engine::Collider>()->SetEnabled(false);
            break;
        case Leave::DeactivateObject:
            ground.SetActive(false);
            break;
        case Leave::DestroyObject:
            world.scene.Destroy(ground);
            break;
    }
    world.runtime.Frame(0.02f);  // one step
    // The end still names the ground, even in the case where the ground was destroyed before the
    // step.
    EXPECT_EQ(crateReports.log, (Strings{"Begin Ground", "End Ground"}));
    // After a destroy the recorder may be gone along with the ground, so its log must not be read.
    if (c.how != Leave::DestroyObject) {
        EXPECT_EQ(groundReports.log, c.groundHearsIt ? Strings{"End Crate"} : Strings{});
    }
    world.RunUntil(1.5);
    EXPECT_LT(crate.GetTransform().Position().y, 0.f) << "nothing holds the crate any more";
    // Still two entries: the end is not repeated while the crate falls.
    EXPECT_EQ(crateReports.log.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(LeaveCase{"DisableCollider", Leave::DisableCollider, true},
                      LeaveCase{"DeactivateObject", Leave::DeactivateObject, false},
                      LeaveCase{"DestroyObject", Leave::DestroyObject, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactReportTest, ReportsComeInTheCreationOrderOfThePairs) {
    Strings journal;
    // All recorders write to one shared list, with the owner's name in front, which makes the
    // order between objects visible. Within a pair the ground hears first.
    Ground().AddComponent<Reports>().journal = &journal;
    // Created left first, placed right: the order is by creation, not by place.
    for (const auto& [name, x] : {std::pair{"Left", 3.f}, std::pair{"Right", -3.f}}) {
        engine::SceneObject& crate = Box(world.scene, name, {x, 2.f, 0.f}, Vec3::One());
        Body(crate);
        crate.AddComponent<Reports>().journal = &journal;
    }
    world.RunUntil(2.0);
    EXPECT_EQ(journal, (Strings{"Ground: Begin Left", "Left: Begin Ground", "Ground: Begin Right",
                                "Right: Begin Ground"}));
}

// Destroys the bodies that land on it and flushes the scene at the first touch,
// in the middle of the step's reports.
class Crusher : public engine::Component {
    ENGINE_COMPONENT(Crusher)
protected:
    void OnContactBegin(const engine::Contact&) override {
        // The begin for the second crate still arrives after the flush. By then FindObject returns
        // null for both names, and dereferencing that would crash.
        if (done_)
            return;
        done_ = true;
        engine::Scene& scene = GetScene();
        scene.Destroy(*scene.FindObject("Left"));
        scene.Destroy(*scene.FindObject("Right"));
        scene.FlushDestroyed();
    }

private:
    bool done_ = false;
};

// The reports of a step are one pass: a report's hook that destroys and flushes
// frees no collider while the step's other pairs are still being delivered (under
// AddressSanitizer this was a use after free). The pairs of the destroyed end
// when they go, at the end of the step.
TEST_F(ContactReportTest, AHookThatFlushesTheSceneFreesNoColliderUnderTheReports) {
    Strings journal;
    engine::SceneObject& ground = Ground();
    ground.AddComponent<Reports>().journal = &journal;
    ground.AddComponent<Crusher>();
    for (const char* name : {"Left", "Right"}) {
        // At y = 0.49 the crate's bottom is 0.01 below the ground's surface, so both pairs exist
        // from the first step and are reported in the same pass.
        engine::SceneObject& crate =
            Box(world.scene, name, {name[0] == 'L' ? -3.f : 3.f, 0.49f, 0.f}, Vec3::One());
        Body(crate);
        crate.AddComponent<Reports>().journal = &journal;
    }
    world.runtime.Frame(0.02f);  // both land in the first step
    // No line comes from the crates: the ground's hook has destroyed them before their own turn.
    // The ground still hears both begins, then both ends, within the same frame.
    EXPECT_EQ(journal, (Strings{"Ground: Begin Left", "Ground: Begin Right", "Ground: End Left",
                                "Ground: End Right"}));
    EXPECT_EQ(world.scene.FindObject("Left"), nullptr);
    EXPECT_EQ(world.scene.FindObject("Right"), nullptr);
    world.runtime.Frame(0.02f);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(ContactReportTest, LayersThatDoNotCollideNeitherTouchNorReport) {
    world.scene.Settings().SetLayersCollide(3, 4, false);
    engine::SceneObject& ground = Ground();
    ground.SetLayer(3);
    engine::SceneObject& crate = Box(world.scene, "Crate", {0.f, 1.f, 0.f}, Vec3::One());
    crate.SetLayer(4);
    Body(crate);
    auto& reports = crate.AddComponent<Reports>();
    world.RunUntil(1.5);
    // The ground's underside is at -1, so a unit crate centred below -2 has passed right through
    // it.
    EXPECT_LT(crate.GetTransform().Position().y, -2.f) << "fell through the ground";
    EXPECT_TRUE(reports.log.empty());
}

TEST_F(ContactReportTest, CollidersOnChildrenOfABodyMoveWithItAndReportThemselves) {
    Ground();
    engine::SceneObject& cart = world.scene.CreateObject("Cart");
    cart.GetTransform().SetPosition({0.f, 2.f, 0.f});
    auto& chassis = cart.AddComponent<engine::BoxCollider>();
    chassis.SetSize({2.f, 0.5f, 1.f});
    engine::SceneObject& wheel = world.scene.CreateObject("Wheel", &cart);
    // Puts the wheel's centre at y = 1.25 and its lowest point at 0.75, against 1.75 for the
    // chassis, so the wheel lands first. Its top just meets the chassis' underside, so the two
    // would be candidates for a pair if they were not parts of one body.
    wheel.GetTransform().SetLocalPosition({0.f, -0.75f, 0.f});
    wheel.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    auto& wheelReports = wheel.AddComponent<Reports>();
    auto& cartReports = cart.AddComponent<Reports>();
    // Added after both colliders, so it has to pick up those already present on its own object and
    // on the child.
    const engine::Rigidbody& body = Body(cart);
    EXPECT_EQ(wheel.GetComponent<engine::Collider>()->AttachedRigidbody(), &body);
    EXPECT_EQ(chassis.AttachedRigidbody(), &body);

    world.RunUntil(3.0);
    // Tipping over onto the chassis is fine; the wheel must have landed first.
    ASSERT_FALSE(wheelReports.log.empty());
    EXPECT_EQ(wheelReports.log.front(), "Begin Ground");
    // The report names the child's own collider, although the body sits on the parent.
    EXPECT_EQ(wheelReports.lastContact.collider, wheel.GetComponent<engine::Collider>());
    EXPECT_LT(wheel.GetTransform().Position().y, 1.f) << "the child moved with the body";
    EXPECT_EQ(cartReports.Count("Begin Wheel"), 0) << "parts of one body never pair";
}

}  // namespace
