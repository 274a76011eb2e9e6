/*
 * Checks which component Service::Instance() answers with as components are added, rejected and
 * destroyed, and as whole sessions end or coexist. A World supplies the scene, and running a frame
 * carries out pending destruction, so the tests look at a component before the frame and at its
 * object after it. Registration belongs to a session, while Instance() depends on which session is
 * current.
 */
#include <gtest/gtest.h>

#include "game/Common/SceneSingleton.h"
#include "tests/support/ContentFixture.h"

namespace {

class Service : public SceneSingleton<Service> {
    ENGINE_COMPONENT(Service)
public:
    int worked = 0;

protected:
    void OnCreate() override {
        // The base call returns normally even for a rejected newcomer, so the count below rises
        // either way.
        SceneSingleton::OnCreate();
        ++worked;
    }
};

TEST(SceneSingletonTest, FirstRegistersAndANewcomerLosesItsComponentButNotItsObject) {
    testing_support::World world;
    engine::SceneObject& first = world.scene.CreateObject("First");
    Service& a = first.AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &a);

    engine::SceneObject& second = world.scene.CreateObject("Second");
    Service& b = second.AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &a);
    EXPECT_EQ(b.worked, 1) << "the derived creation work still runs for a rejected newcomer";
    EXPECT_FALSE(b.IsRegistered());
    // The rejected component lives until this frame, so b must not be touched after it.
    world.Frames(1);
    EXPECT_EQ(second.GetComponent<Service>(), nullptr) << "the newcomer's component is destroyed";
    EXPECT_NE(world.scene.FindObject("Second"), nullptr) << "its object stays";
    EXPECT_EQ(Service::Instance(), &a) << "the newcomer's destroy hook keeps the registration";

    world.scene.Destroy(a);
    world.Frames(1);
    EXPECT_EQ(Service::Instance(), nullptr);
    Service& c = second.AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &c) << "after the registered one is gone a newcomer registers";
}

TEST(SceneSingletonTest, RegistrationEndsWithTheScene) {
    {
        testing_support::World world;
        world.scene.CreateObject("S").AddComponent<Service>();
        EXPECT_NE(Service::Instance(), nullptr);
    }
    EXPECT_EQ(Service::Instance(), nullptr);
}

// Two sessions in one process: each registers its own, neither rejects the
// other's, and Instance() answers with the session that is current.
TEST(SceneSingletonTest, EachSessionRegistersItsOwn) {
    testing_support::World one;
    testing_support::World two;  // current from here on
    // Session two is current here, yet the component registers with the session of its own scene.
    Service& inOne = one.scene.CreateObject("S").AddComponent<Service>();
    Service& inTwo = two.scene.CreateObject("S").AddComponent<Service>();
    EXPECT_TRUE(inOne.IsRegistered());
    EXPECT_TRUE(inTwo.IsRegistered());
    EXPECT_EQ(Service::Instance(), &inTwo);
    {
        // Makes session one current for this block only; session two is current again afterwards.
        const engine::ContextScope inSessionOne(one.scene.Context());
        EXPECT_EQ(Service::Instance(), &inOne);
    }
    // A wrongly rejected component would disappear in these frames.
    one.Frames(1);
    two.Frames(1);
    EXPECT_NE(one.scene.FindObject("S")->GetComponent<Service>(), nullptr)
        << "neither was rejected";
    EXPECT_NE(two.scene.FindObject("S")->GetComponent<Service>(), nullptr);

    // With session two current, Instance() must become null rather than fall back to session one's
    // component.
    two.scene.Destroy(inTwo);
    two.Frames(1);
    EXPECT_EQ(Service::Instance(), nullptr);
    const engine::ContextScope inSessionOne(one.scene.Context());
    EXPECT_EQ(Service::Instance(), &inOne) << "the other session's registration stays";
}

}  // namespace
