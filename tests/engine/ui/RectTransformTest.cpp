#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/OwnContext.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct LayoutCase {
    const char* name;
    int width, height;  // screen
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST(RectTransformTest, AnchorsPivotPositionAndSizeGiveTheScreenRectangle) {
    const LayoutCase cases[] = {
        {"centred",
         1080,
         1920,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {200, 100},
         {450, 930, 200, 100}},
        {"centred on a half-size screen",
         540,
         960,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {200, 100},
         {225, 465, 100, 50}},
        {"wide screen scales by height",
         1920,
         1080,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {903.75f, 511.875f, 112.5f, 56.25f}},
        {"stretched with an inset",
         1080,
         1920,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -100},
         {50, 50, 980, 1820}},
        {"top-right corner, pivot bottom-left",
         1080,
         1920,
         {1, 1},
         {1, 1},
         {0, 0},
         {-200, -100},
         {200, 100},
         {880, 1820, 200, 100}},
        {"bottom strip",
         1080,
         1920,
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 30},
         {0, 120},
         {0, 30, 1080, 120}},
    };
    for (const LayoutCase& c : cases) {
        testing_support::OwnContext own;
        engine::Screen::SetSize(c.width, c.height);
        engine::Scene scene;
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& rect = scene.CreateObject("Element", &canvas).AddComponent<engine::RectTransform>();
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        const Rect r = rect.ScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
    }
}

TEST(RectTransformTest, NestedElementsFollowTheirParentsRectangleAndScale) {
    testing_support::OwnContext own;  // a 1080 x 1920 screen of the test's own
    engine::Scene scene;
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();  // ignored: a canvas covers the screen
    engine::SceneObject& panel = scene.CreateObject("Panel", &canvas);
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect.SetAnchorMin({0, 0.5f});
    panelRect.SetAnchorMax({1, 1});  // the upper half
    panelRect.SetSizeDelta({0, 0});
    auto& child = scene.CreateObject("Child", &panel).AddComponent<engine::RectTransform>();
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({0, 0});
    child.SetPivot({0, 0});
    child.SetAnchoredPosition({100, 100});
    child.SetSizeDelta({200, 200});
    EXPECT_EQ(child.ScreenRect(), (Rect{100, 1060, 200, 200}));

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // about the panel's centre (540, 1440)
    EXPECT_EQ(panelRect.ScreenRect(), (Rect{270, 1200, 540, 480}));
    EXPECT_EQ(child.ScreenRect(), (Rect{320, 1250, 100, 100}));
    child.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(child.DrawnScale(), (engine::Vec2{1, 1.5f})) << "the scales multiply down the tree";
    child.GetTransform().SetLocalScale({1, 1, 1});

    child.Owner().SetParent(&canvas, false);  // the layout follows the new parent
    EXPECT_EQ(child.ScreenRect(), (Rect{100, 100, 200, 200}));
    engine::Screen::SetSize(540, 960);
    EXPECT_EQ(child.ScreenRect(), (Rect{50, 50, 100, 100}));
}

}  // namespace
