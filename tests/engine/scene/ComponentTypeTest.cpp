#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing_support::Journal;
using testing_support::Probe;
using testing_support::World;
using Strings = std::vector<std::string>;

class Shape {
public:
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
class Painted {
public:
    virtual ~Painted() = default;
    int colour = 7;
};

// Interfaces after the component base, so their parts sit at an offset.
class Square : public engine::Component, public Painted, public Shape {
    ENGINE_COMPONENT(Square)
    int Corners() const override { return 4; }
};
class Plain : public engine::Component {
    ENGINE_COMPONENT(Plain)
};
// Derived from concrete components without an ENGINE_COMPONENT of their own: they
// report their base's type id, yet must be cast and ticked as what they are.
class LoudPlain : public Plain, public Shape {
public:
    int Corners() const override { return 0; }

protected:
    void OnTick(float) override { Journal().push_back("loud.OnTick"); }
};
class BigSquare : public Square {
public:
    int size = 3;
};

// Probes that override nothing of their own: their hooks come from Probe.
class QuietProbe : public Probe {
    ENGINE_COMPONENT(QuietProbe)
};

TEST(ComponentTypeTest, CastsFindClassesAndInterfacesAtTheirPlaceWhateverTheOrderOfAsking) {
    engine::Scene scene;
    engine::SceneObject& object = scene.CreateObject("o");
    // The derived classes come first, so the caches of their bases' ids are filled
    // by components of another class than the id's own.
    auto& loud = object.AddComponent<LoudPlain>();
    auto& big = object.AddComponent<BigSquare>();
    auto& square = object.AddComponent<Square>();
    auto& plain = object.AddComponent<Plain>();
    struct Case {
        engine::Component* component;
        const Shape* shape;
        const Painted* painted;
        const Square* asSquare;
        const Plain* asPlain;
    };
    const Case cases[] = {
        {&loud, &loud, nullptr, nullptr, &loud},
        {&big, &big, &big, &big, nullptr},
        {&square, &square, &square, &square, nullptr},
        {&plain, nullptr, nullptr, nullptr, &plain},
    };
    for (int round = 0; round < 2; ++round) {  // the second round reads the caches
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.component->TypeName()) + " round " + std::to_string(round));
            EXPECT_EQ(engine::ComponentCast<Shape>(c.component), c.shape);
            EXPECT_EQ(engine::ComponentCast<Painted>(c.component), c.painted);
            EXPECT_EQ(engine::ComponentCast<Square>(c.component), c.asSquare);
            EXPECT_EQ(engine::ComponentCast<const Plain>(c.component), c.asPlain);
        }
    }
    EXPECT_EQ(engine::ComponentCast<BigSquare>(static_cast<engine::Component*>(&square)), nullptr);
    EXPECT_EQ(engine::ComponentCast<BigSquare>(static_cast<engine::Component*>(&big))->size, 3);
    EXPECT_EQ(engine::ComponentCast<Painted>(static_cast<engine::Component*>(&square))->colour, 7);

    std::vector<Shape*> shapes;
    object.GetComponents(shapes);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->Corners() + shapes[1]->Corners() + shapes[2]->Corners(), 8);
    EXPECT_EQ(object.GetComponent<Painted>(), static_cast<Painted*>(&big));
}

class HookTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(HookTest, HooksReachOverridesOfABaseClassAndOfAClassWithoutItsOwnDeclaration) {
    engine::SceneObject& object = world.scene.CreateObject("o");
    object.AddComponent<QuietProbe>().label = "quiet";
    object.AddComponent<Plain>();  // a plain component before it, of the same id
    object.AddComponent<LoudPlain>();
    Journal().clear();
    world.Frames(2);
    EXPECT_EQ(Journal(), (Strings{"quiet.OnStart", "quiet.OnTick", "loud.OnTick", "quiet.OnTick",
                                  "loud.OnTick"}));
}

// Enables its targets from its start hook.
class Switch : public engine::Component {
    ENGINE_COMPONENT(Switch)
    std::vector<engine::Component*> targets;

protected:
    void OnStart() override {
        for (engine::Component* c : targets)
            c->SetEnabled(true);
    }
};

TEST_F(HookTest, AComponentEnabledByAStartHookStartsInThatPassOnlyWhenItComesLater) {
    engine::SceneObject& object = world.scene.CreateObject("o");
    auto& early = object.AddComponent<Probe>();
    auto& sw = object.AddComponent<Switch>();
    auto& late = object.AddComponent<Probe>();
    early.label = "early";
    late.label = "late";
    early.SetEnabled(false);
    late.SetEnabled(false);
    sw.targets = {&early, &late};
    auto& idle = object.AddComponent<Plain>();
    Journal().clear();

    world.Frames(1);
    EXPECT_EQ(Journal(),
              (Strings{"early.OnEnable", "late.OnEnable", "late.OnStart", "late.OnTick"}));
    EXPECT_TRUE(sw.HasStarted());
    EXPECT_TRUE(idle.HasStarted()) << "a component without start or tick hooks starts too";
    EXPECT_FALSE(early.HasStarted());
    Journal().clear();
    world.Frames(1);
    EXPECT_EQ(Journal(), (Strings{"early.OnStart", "early.OnTick", "late.OnTick"}));
}

TEST_F(HookTest, AComponentAddedBetweenFramesStartsAndTicksInItsPlaceInSceneOrder) {
    engine::SceneObject& first = world.scene.CreateObject("first");
    engine::SceneObject& second = world.scene.CreateObject("second");
    second.AddComponent<Probe>().label = "b";
    world.Frames(1);
    first.AddComponent<Probe>().label = "a";  // before b in scene order
    Journal().clear();
    world.Frames(1);
    EXPECT_EQ(Journal(), (Strings{"a.OnStart", "a.OnTick", "b.OnTick"}));
}

}  // namespace
