/*
 * Verifies which components and objects the hierarchy queries find and in what order. Every test
 * builds the same five-object tree, where one branch is inactive, and compares the labels of the
 * probes found with the expected walk.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/Probe.h"

namespace {

using testing_support::Probe;

// Has no base in common with Probe, so a query for it can succeed only through the concrete type
// of a component.
class Marker {
public:
    virtual ~Marker() = default;
};
class MarkedProbe : public Probe, public Marker {
    ENGINE_COMPONENT(MarkedProbe)
};

// root
// +- a (inactive)
// |  +- a1
// +- b
//    +- b1
struct Tree {
    // Members are initialised in declaration order, so the scene must stay first and each parent
    // must precede its children.
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("root");
    engine::SceneObject& a = scene.CreateObject("a", &root);
    engine::SceneObject& a1 = scene.CreateObject("a1", &a);
    engine::SceneObject& b = scene.CreateObject("b", &root);
    engine::SceneObject& b1 = scene.CreateObject("b1", &b);

    Tree() {
        for (engine::SceneObject* o : {&root, &a, &a1, &b, &b1})
            o->AddComponent<Probe>().label = o->Name();
        // Gives b1 a second component, so results also show the order within one object.
        b1.AddComponent<MarkedProbe>().label = "b1-marked";
        // Only a is switched off; a1 becomes inactive through its parent.
        a.SetActive(false);
    }
};

std::vector<std::string> Labels(const std::vector<Probe*>& probes) {
    std::vector<std::string> out;
    for (const Probe* p : probes)
        out.push_back(p->label);
    return out;
}

TEST(QueryTest, DescendantsAreSearchedDepthFirstWithInactiveOnesOnlyWhenAsked) {
    Tree t;
    std::vector<Probe*> active;
    t.root.GetComponentsInChildren(active);
    EXPECT_EQ(Labels(active), (std::vector<std::string>{"root", "b", "b1", "b1-marked"}));
    std::vector<Probe*> all;
    t.root.GetComponentsInChildren(all, true);
    EXPECT_EQ(Labels(all), (std::vector<std::string>{"root", "a", "a1", "b", "b1", "b1-marked"}));
    // The search includes the object it starts from, and the activity test applies to that object
    // too. Hence null here, and a itself once inactive objects are allowed.
    EXPECT_EQ(t.a.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(t.a.GetComponentInChildren<Probe>(true)->label, "a");
}

TEST(QueryTest, AncestorsAreSearchedNearestFirst) {
    Tree t;
    EXPECT_EQ(t.b1.GetComponentInParent<Probe>()->label, "b1");
    EXPECT_EQ(t.b1.GetComponentInParent<MarkedProbe>()->label, "b1-marked");
    // The walk passes over a1 and a, both inactive, and reaches root.
    EXPECT_EQ(t.a1.GetComponentInParent<Probe>()->label, "root") << "inactive objects are skipped";
    EXPECT_EQ(t.a1.GetComponentInParent<Probe>(true)->label, "a1");
}

TEST(QueryTest, SceneQueriesFollowSceneOrderAndFindInterfaces) {
    Tree t;
    std::vector<Probe*> found;
    t.scene.FindComponents(found);
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"root", "b", "b1", "b1-marked"}));
    std::vector<Marker*> marked;
    t.scene.FindComponents(marked, true);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(t.scene.FindObject("root/b/b1")->Name(), "b1");
    EXPECT_EQ(t.scene.FindObject("root/nope"), nullptr);
}

}  // namespace
