/*
 * Drives a component derived from SceneSingleton through registration, rejection, replacement and
 * the end of its scene. Service counts its own creation work, which lets a test tell that a
 * rejected newcomer still ran its hook. Frames are stepped between a rejection or a Destroy call
 * and the checks that the component is gone.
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
        // Control comes back here even for a rejected newcomer, so work after this call can't
        // assume that the component is registered.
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
        // The inner scope ends the world before the last check, which reads state that belongs to
        // the class and not to the world.
        testing_support::World world;
        world.scene.CreateObject("S").AddComponent<Service>();
        EXPECT_NE(Service::Instance(), nullptr);
    }
    EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace
