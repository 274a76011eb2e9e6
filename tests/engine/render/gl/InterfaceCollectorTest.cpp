/*
 * Builds small scenes of canvases, images and labels and checks which of them the collector hands
 * over for the screen and which for the world. Names() flattens the screen list into one string of
 * object names, so a single comparison covers both membership and order. One collector serves a
 * whole test, so each later call also checks that changes made to the scene since the previous
 * call show up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/InterfaceCollector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

using engine::Canvas;
using engine::InterfaceCollector;
using engine::SceneObject;

class InterfaceCollectorTest : public ::testing::Test {
protected:
    Canvas& AddCanvas(const char* name, int order) {
        SceneObject& o = scene.CreateObject(name);
        auto& c = o.AddComponent<Canvas>();
        c.SetSortingOrder(order);
        return c;
    }
    // The object gets a label or an image but not both, so Names() can take whichever pointer is
    // set.
    SceneObject& Element(const char* name, SceneObject& parent, bool label = false) {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.AddComponent<engine::RectTransform>();
        if (label)
            o.AddComponent<engine::TextLabel>();
        else
            o.AddComponent<engine::Image>();
        return o;
    }
    std::string Names() {
        std::string names;
        for (const auto& e : collector.Screen(scene)) {
            // The cast gives both arms of the conditional a common type, to which the label
            // pointer then converts.
            const engine::Component* c =
                e.image ? static_cast<const engine::Component*>(e.image) : e.label;
            names += (names.empty() ? "" : " ") + c->Owner().Name();
        }
        return names;
    }

    engine::Scene scene;
    InterfaceCollector collector;
};

TEST_F(InterfaceCollectorTest, CanvasesDrawBySortingOrderThenSceneOrder) {
    Canvas& result = AddCanvas("Result", 5);
    Canvas& hud = AddCanvas("Hud", 0);
    Canvas& menu = AddCanvas("Menu", 0);
    // Result is created first but has order 5, so its panel must come last; Hud and Menu tie at 0
    // and keep their creation order.
    Element("Panel", result.Owner());
    SceneObject& bar = Element("Bar", hud.Owner());
    Element("Level", bar, true);
    Element("Play", menu.Owner());
    EXPECT_EQ(Names(), "Bar Level Play Panel") << "bottom first: the hit test reads it backwards";

    menu.SetEnabled(false);
    EXPECT_EQ(Names(), "Bar Level Panel") << "a hidden canvas draws nothing";
    // Level is a child of Bar and disappears with it, while Menu is still disabled.
    bar.SetActive(false);
    EXPECT_EQ(Names(), "Panel");
    menu.SetEnabled(true);
    // Moving from 0 to 9 takes Hud past Result's 5, so the order becomes Menu, Result, Hud.
    hud.SetSortingOrder(9);
    bar.SetActive(true);
    EXPECT_EQ(Names(), "Play Panel Bar Level") << "sorting order is read every frame";
}

TEST_F(InterfaceCollectorTest, LabelsOffTheCanvasAreDrawnInTheWorld) {
    Canvas& hud = AddCanvas("Hud", 0);
    Element("Level", hud.Owner(), true);
    // Wall has no canvas above it, which is what makes its label a world label.
    SceneObject& wall = scene.CreateObject("Wall");
    auto& hp = scene.CreateObject("HitPoints", &wall).AddComponent<engine::TextLabel>();
    auto world = collector.World(scene);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0], &hp);
    EXPECT_EQ(Names(), "Level");

    // A wall copied in later is found after the structural change; a disabled label is not drawn.
    SceneObject& other = scene.CreateObject("Wall 2");
    auto& hp2 = scene.CreateObject("HitPoints", &other).AddComponent<engine::TextLabel>();
    hp.SetEnabled(false);
    world = collector.World(scene);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0], &hp2);
}

}  // namespace
