/*
 * Checks how anchors, pivot, position and size delta turn into a rectangle in screen pixels, with
 * the origin at the lower left and y upwards. The layout tests build a small scene under a canvas,
 * set the fields of a RectTransform and read ScreenRect, which also reflects the parents'
 * rectangles and scales, the screen size and the safe insets at the moment of the call. Screen
 * size and insets are state outside the scene, so an OwnContext is made before the scene. The last
 * test takes the safe area alone, with no scene.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/OwnContext.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Anchors are fractions of the parent's rectangle and the pivot a fraction of the element's own.
// Position and size delta are in reference units, which equal pixels on a 1080 x 1920 screen; the
// expected rectangle is in pixels.
struct LayoutCase {
    const char* name;
    int width, height;  // screen
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST(RectTransformTest, AnchorsPivotPositionAndSizeGiveTheScreenRectangle) {
    // The size is the span between the anchors plus sizeDelta, and anchoredPosition shifts the
    // pivot. In the first row x = 540 + 10 - 0.5 * 200 = 450; in the stretched row the width is
    // 1080 - 100 = 980, leaving 50 on each side. On the wide screen the scale is 1080 / 1920 =
    // 0.5625, so 200 units become 112.5 pixels and x = 960 - 56.25 = 903.75.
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
        // Declared before the scene, so the scene is destroyed first.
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
    // The panel covers y 960 to 1920, so the child's lower-left corner lies at 960 + 100 = 1060.
    EXPECT_EQ(child.ScreenRect(), (Rect{100, 1060, 200, 200}));

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // about the panel's centre (540, 1440)
    EXPECT_EQ(panelRect.ScreenRect(), (Rect{270, 1200, 540, 480}));
    // The child's offset shrinks along with its size: 270 + 0.5 * 100 = 320 across and 1200 + 0.5
    // * 100 = 1250 up.
    EXPECT_EQ(child.ScreenRect(), (Rect{320, 1250, 100, 100}));
    // Unequal factors tell the axes apart: 0.5 * 2 = 1 and 0.5 * 3 = 1.5.
    child.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(child.DrawnScale(), (engine::Vec2{1, 1.5f})) << "the scales multiply down the tree";
    child.GetTransform().SetLocalScale({1, 1, 1});

    child.Owner().SetParent(&canvas, false);  // the layout follows the new parent
    EXPECT_EQ(child.ScreenRect(), (Rect{100, 100, 200, 200}));
    // No call asks for a new layout after this; reading the rectangle must be enough to get the
    // halved one.
    engine::Screen::SetSize(540, 960);
    EXPECT_EQ(child.ScreenRect(), (Rect{50, 50, 100, 100}));
}

// A phone with a notch (141 px), a home bar (102 px) and a 30 px bar on the right.
TEST(RectTransformTest, ElementsPinnedToTheScreensEdgesKeepInsideTheSafeArea) {
    struct Element {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Case {
        const char* name;
        std::optional<Element> panel;  // the element's parent, when not the canvas
        Element element;
        Rect expected;
    };
    const Element fullScreen{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
    const Element levelLabel{{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -40}, {520, 130}};
    // Without insets the label's y is 1920 - 40 - 130 = 1750, and the notch lowers it by 141 to
    // 1609. An axis shifts only where both anchors lie on the same screen edge, so the label's
    // centred x and the strip's stretched width stay. The small panel's top is at 1160 and the
    // tall one's at 2060, neither on the screen's edge, so their labels keep y 990 and 1890.
    const Case cases[] = {
        {"pinned to the top, centred across", {}, levelLabel, {280, 1609, 520, 130}},
        {"the top-right corner",
         {},
         {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {150, 90}},
         {880, 1669, 150, 90}},
        {"the bottom-left corner",
         {},
         {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 100}},
         {20, 122, 100, 100}},
        {"a strip across the top keeps its width",
         {},
         {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}},
         {0, 1679, 1080, 100}},
        {"a backdrop still fills the screen", {}, fullScreen, {0, 0, 1080, 1920}},
        {"an inner anchor keeps its place",
         {},
         {{.5f, .735f}, {.5f, .735f}, {.5f, .5f}, {0, 0}, {1040, 180}},
         {20, 1321.2f, 1040, 180}},
        {"pinned to the top of a full-screen panel", fullScreen, levelLabel, {280, 1609, 520, 130}},
        {"pinned to the top of a small panel in the middle",
         Element{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}},
         levelLabel,
         {280, 990, 520, 130}},
        {"pinned to the top of a panel taller than the screen",
         Element{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {1080, 2200}},
         levelLabel,
         {280, 1890, 520, 130}},
    };
    for (const Case& c : cases) {
        testing_support::OwnContext own;  // a 1080 x 1920 screen of the test's own
        engine::Scene scene;
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto place = [&](engine::SceneObject& parent, const Element& e) -> engine::RectTransform& {
            auto& rect =
                scene.CreateObject("Element", &parent).AddComponent<engine::RectTransform>();
            rect.SetAnchorMin(e.anchorMin);
            rect.SetAnchorMax(e.anchorMax);
            rect.SetPivot(e.pivot);
            rect.SetAnchoredPosition(e.anchoredPosition);
            rect.SetSizeDelta(e.sizeDelta);
            return rect;
        };
        engine::SceneObject& parent = c.panel ? place(canvas, *c.panel).Owner() : canvas;
        const engine::RectTransform& element = place(parent, c.element);
        // The first read, with no insets, gives the size that the second must match exactly.
        engine::Screen::SetSafeInsets({});
        const Rect laidOut = element.ScreenRect();
        // The order is top, right, bottom, left. The right inset takes the top-right element to x
        // = 1080 - 20 - 150 - 30 = 880.
        engine::Screen::SetSafeInsets({141, 30, 102, 0});
        const Rect r = element.ScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
        EXPECT_EQ(r.width, laidOut.width) << c.name << ": only the place changes, never the size";
    }
}

TEST(ScreenTest, TheSafeAreaIsTheScreenLessItsInsetsAndNeverNegative) {
    struct Case {
        engine::ScreenInsets insets;
        Rect expected;
    };
    testing_support::OwnContext own;  // a 1080 x 1920 screen of the test's own
    // In the second row the area starts at the bottom inset, 102, and is 1920 - 141 - 102 = 1677
    // high. Negative insets count as zero. In the last row the left inset of 2000 stops at the
    // screen's width of 1080, and the top and bottom together exceed 1920, so both sides of the
    // area become 0.
    for (const Case& c :
         {Case{{}, {0, 0, 1080, 1920}}, Case{{141, 0, 102, 0}, {0, 102, 1080, 1677}},
          Case{{0, 132, 0, 132}, {132, 0, 816, 1920}}, Case{{-5, 0, -7, 0}, {0, 0, 1080, 1920}},
          Case{{1000, 0, 1000, 2000}, {1080, 1000, 0, 0}}}) {
        engine::Screen::SetSafeInsets(c.insets);
        EXPECT_EQ(engine::Screen::SafeArea(), c.expected)
            << c.insets.top << "," << c.insets.right << "," << c.insets.bottom << ","
            << c.insets.left;
    }
}

}  // namespace
