#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldPointerRaycaster.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::PointerEventData;
using engine::SceneObject;
using engine::Vec2;
using ::testing::ElementsAre;

// One notification as it was received. The data is a copy, since the state it describes goes on
// changing during the gesture.
struct Note {
    std::string what;  // "<object>.<Notification>"
    PointerEventData data;
};

// Takes all eleven notifications and notes each with a copy of its data.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler,
                 public engine::IScrollHandler {
    ENGINE_COMPONENT(Recorder)

    static std::vector<Note>& Notes() {
        // A single list for all recorders, so the order of notifications across objects shows. It
        // outlives each test, which is why SetUp has to clear it.
        static std::vector<Note> notes;
        return notes;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const Note& n : Notes())
            out.push_back(n.what);
        return out;
    }
    // Returns the first note of that name, or null if there is none. The pointer goes into the
    // vector, so a later notification or a clear can invalidate it; the tests look notes up once
    // the gesture is over.
    static const Note* Find(const std::string& what) {
        for (const Note& n : Notes()) {
            if (n.what == what)
                return &n;
        }
        return nullptr;
    }

    void OnPointerEnter(PointerEventData& d) override { Add("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Add("Exit", d); }
    void OnPointerDown(PointerEventData& d) override { Add("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("Click", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Add("InitDrag", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Add("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("EndDrag", d); }
    void OnDrop(PointerEventData& d) override { Add("Drop", d); }
    void OnScroll(PointerEventData& d) override { Add("Scroll", d); }

private:
    void Add(const char* what, PointerEventData& d) {
        // The object's name comes first, which tells two recorders apart: "A.Exit" and "B.Enter"
        // can follow each other in one list.
        Notes().push_back({Owner().Name() + "." + what, d});
    }
};

// Takes presses and clicks only.
class Presser : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Presser)

    void OnPointerDown(PointerEventData&) override { Recorder::Notes().push_back({"P.Down", {}}); }
    void OnPointerUp(PointerEventData&) override { Recorder::Notes().push_back({"P.Up", {}}); }
    void OnPointerClick(PointerEventData&) override {
        Recorder::Notes().push_back({"P.Click", {}});
    }
};

// Stands in for the physics world with a list of prepared hits. It ignores the ray, so its answers
// turn up wherever the pointer is.
class FakeWorldRaycaster final : public engine::WorldPointerRaycaster {
public:
    // Answers what it was given on the asked layers, like the physics world.
    void Raycast(const engine::Ray&, std::uint32_t layerMask,
                 std::vector<engine::PointerHit>& hits) override {
        for (const engine::PointerHit& h : answers) {
            // Tests the bit of the object's layer. With the mask for layers 2 and 8, which is 4 +
            // 256 = 260, layer 8 gives 260 >> 8 = 1 and passes, while layer 0 gives an even number
            // and is left out. Hits keep the order of the list, so sorting them by distance is up
            // to the caller.
            if (((layerMask >> h.object->Layer()) & 1u) != 0)
                hits.push_back(h);
        }
    }
    bool RaycastFirst(const engine::Ray& ray, std::uint32_t layerMask,
                      engine::PointerHit& hit) override {
        std::vector<engine::PointerHit> hits;
        Raycast(ray, layerMask, hits);
        // Uses the same filtered list as Raycast, so the two agree on layers. On equal distances
        // the earlier answer wins.
        const auto first =
            std::min_element(hits.begin(), hits.end(),
                             [](const auto& a, const auto& b) { return a.distance < b.distance; });
        // With nothing on the asked layers the caller's hit is left as it was.
        if (first == hits.end())
            return false;
        hit = *first;
        return true;
    }
    // A coarse answer that ignores the layers: it can say yes where Raycast then finds nothing.
    bool MayHit(std::uint32_t) override { return !answers.empty(); }
    std::vector<engine::PointerHit> answers;
};

class PointerRouterTest : public ::testing::Test, protected ui_test::UiTestScene {
protected:
    void SetUp() override { Recorder::Notes().clear(); }
    // Returns the objects hit at a screen point, front to back. Each call also runs the single-hit
    // query and compares it with the front of the list, so every test that uses this covers both
    // ways of asking.
    std::vector<SceneObject*> HitsAt(Vec2 p) {
        std::vector<engine::PointerHit> hits;
        world.scene.Extension<engine::PointerRouter>().Raycast(p, hits);
        std::vector<SceneObject*> out;
        for (const auto& h : hits)
            out.push_back(h.object);
        EXPECT_EQ(world.scene.Extension<engine::PointerRouter>().RaycastFirst(p).object,
                  out.empty() ? nullptr : out.front())
            << "the first hit alone is the first of them all";
        return out;
    }
    engine::Camera& MainCamera() {
        SceneObject& o = world.scene.CreateObject("Camera");
        // The tag marks this camera as the one whose ray the box and physics hits are tested with.
        o.SetTag("MainCamera");
        return o.AddComponent<engine::Camera>();  // at the origin, looking along +z
    }
    // Places a flat box straight ahead of the camera at the origin; z is then its distance along
    // the central ray.
    SceneObject& Box(const char* name, float z, Vec2 size = {4, 4}) {
        SceneObject& o = world.scene.CreateObject(name);
        o.GetTransform().SetLocalPosition({0, 0, z});
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return o;
    }
};

TEST_F(PointerRouterTest, InterfaceElementsAreHitTopmostFirstAndOnlyOnShownCanvases) {
    SceneObject& a = Element("A", {500, 500}, {200, 200});
    SceneObject& b = Element("B", {550, 550}, {200, 200});
    // Has no image and is created last, so it lies over A and B at the tested point. If labels
    // took hits, it would show up in the list.
    SceneObject& label = Element("Label", {550, 550}, {200, 200}, nullptr, false);
    label.AddComponent<engine::TextLabel>();
    SceneObject& overlayCanvas = world.scene.CreateObject("Overlay");
    overlayCanvas.AddComponent<engine::Canvas>().SetSortingOrder(1);
    SceneObject& top = Element("Top", {520, 520}, {50, 50}, &overlayCanvas);

    // A spans 400 to 600 on both axes, B 450 to 650 and Top 495 to 545, so all three cover (520,
    // 520).
    EXPECT_THAT(HitsAt({520, 520}), ElementsAre(&top, &b, &a))
        << "the higher canvas first, then later elements over earlier ones; labels let it through";
    // B only begins at 450, which leaves A alone here.
    EXPECT_THAT(HitsAt({420, 420}), ElementsAre(&a));
    EXPECT_THAT(HitsAt({900, 900}), ElementsAre());

    // From here one thing after another is taken out of the test, and each step builds on the one
    // before.
    overlayCanvas.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_THAT(HitsAt({520, 520}), ElementsAre(&b, &a));
    b.GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_THAT(HitsAt({520, 520}), ElementsAre(&a));
    canvas->SetEnabled(false);
    EXPECT_THAT(HitsAt({520, 520}), ElementsAre());
    (void)label;
}

TEST_F(PointerRouterTest, CollidersHitByTheMainCameraRayComeAfterTheInterfaceNearestFirst) {
    MainCamera();
    SceneObject& far = Box("Far", 20.f);
    SceneObject& near = Box("Near", 5.f);
    // Moved to x = 1 with a width of 0.1, the box covers 0.95 to 1.05. The central ray runs along
    // x = 0 and misses it, so it must not appear although its distance lies between the others.
    Box("Small", 10.f, {0.1f, 0.1f}).GetTransform().SetLocalPosition({1, 0, 10});
    SceneObject& wall = world.scene.CreateObject("Wall");
    FakeWorldRaycaster physics;
    physics.answers.push_back({&wall, 12.f, {0, 0, 12}, false});
    world.scene.SetService<engine::WorldPointerRaycaster>(&physics);
    SceneObject& button = Element("Button", {540, 960}, {100, 100});

    // The interface comes first whatever the distances; behind it, boxes and the physics answer
    // are merged by distance: 5, 12, 20.
    EXPECT_THAT(HitsAt({540, 960}), ElementsAre(&button, &near, &wall, &far));
    EXPECT_THAT(HitsAt({540, 100}), ElementsAre(&wall))
        << "the boxes lie off this ray; the physics answer stays";
    near.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    // Takes away the nearest box and the physics world together; the far box and the button
    // remain.
    world.scene.SetService<engine::WorldPointerRaycaster>(nullptr);
    EXPECT_THAT(HitsAt({540, 960}), ElementsAre(&button, &far));
}

TEST_F(PointerRouterTest, TheMainCamerasEventMaskLetsTheTestSeeOnlyItsLayers) {
    engine::Camera& camera = MainCamera();
    SceneObject& background = Box("Background", 100.f, {400, 400});
    background.SetLayer(2);
    SceneObject& road = Box("Road", 5.f);
    SceneObject& item = world.scene.CreateObject("Item");
    item.SetLayer(8);
    SceneObject& wall = world.scene.CreateObject("Wall");
    FakeWorldRaycaster physics;
    // The farther answer is listed first, so the expected order holds only if the hits are sorted
    // by distance.
    physics.answers.push_back({&item, 12.f, {0, 0, 12}, false});
    physics.answers.push_back({&wall, 8.f, {0, 0, 8}, false});
    world.scene.SetService<engine::WorldPointerRaycaster>(&physics);
    SceneObject& button = Element("Button", {540, 960}, {100, 100});

    EXPECT_THAT(HitsAt({540, 960}), ElementsAre(&button, &road, &wall, &item, &background))
        << "every layer by default";
    // Keeps layers 2 and 8, the background's and the item's. Road and Wall are on neither and drop
    // out, though they are nearer.
    camera.SetEventMask((1u << 2) | (1u << 8));
    EXPECT_THAT(HitsAt({540, 960}), ElementsAre(&button, &item, &background))
        << "the interface is not masked; 2D boxes and 3D colliders are";
    camera.SetEventMask(0u);
    EXPECT_THAT(HitsAt({540, 960}), ElementsAre(&button));
    world.scene.SetService<engine::WorldPointerRaycaster>(nullptr);
}

TEST_F(PointerRouterTest, ATapNotifiesInOrderWithItsData) {
    SceneObject& a = Element("A", {500, 500}, {200, 200});
    a.AddComponent<Recorder>();
    Idle();
    Down({510, 490});
    // The press alone sends three notifications. A possible drag is announced right away, before
    // any movement.
    EXPECT_THAT(Recorder::Names(), ElementsAre("A.Enter", "A.Down", "A.InitDrag"));
    Up({510, 490});
    EXPECT_THAT(Recorder::Names(),
                ElementsAre("A.Enter", "A.Down", "A.InitDrag", "A.Up", "A.Click", "A.Exit"));
    // Looked up after the release, yet it shows the values at the press because the note holds a
    // copy.
    const Note* down = Recorder::Find("A.Down");
    EXPECT_EQ(down->data.position, (Vec2{510, 490}));
    EXPECT_EQ(down->data.pressPosition, (Vec2{510, 490}));
    EXPECT_EQ(down->data.pointerId, 0);
    EXPECT_EQ(down->data.pointerEnter.Get(), &a);
    EXPECT_EQ(down->data.pointerCurrentRaycast.object, &a);
    const Note* click = Recorder::Find("A.Click");
    EXPECT_EQ(click->data.clickCount, 1);
    EXPECT_EQ(click->data.pointerPress.Get(), &a);
    // The drag target is chosen at the press, so it is set here although no drag ever began.
    EXPECT_EQ(click->data.pointerDrag.Get(), &a);
    EXPECT_FALSE(click->data.dragging);
    EXPECT_EQ(Recorder::Find("A.Exit")->data.pointerPress.Get(), nullptr)
        << "the press is over when the pointer leaves";
}

TEST_F(PointerRouterTest, QuickPressesOnTheSameObjectCountClicks) {
    Element("A", {500, 500}, {200, 200}).AddComponent<Recorder>();
    Tap({500, 500});
    Tap({500, 500});
    Idle(30);  // half a second
    Tap({500, 500});
    std::vector<int> counts;
    for (const Note& n : Recorder::Notes()) {
        if (n.what == "A.Click")
            counts.push_back(n.data.clickCount);
    }
    // The second tap follows at once and counts 2. After the pause the count starts again at 1.
    EXPECT_THAT(counts, ElementsAre(1, 2, 1));
}

TEST_F(PointerRouterTest, ADragMovesFromPressToDropWithEnterAndExitOnTheWay) {
    SceneObject& a = Element("A", {300, 500}, {200, 200});
    a.AddComponent<Recorder>();
    Element("B", {700, 500}, {200, 200}).AddComponent<Recorder>();
    Down({300, 500});
    // Five units to the right must not start a drag, so this move adds nothing to the list.
    Move({305, 500});  // under the drag threshold
    Move({700, 500});
    Move({710, 505});
    Up({710, 505});
    // The big move leaves A and enters B before the drag begins. The drag notifications stay with
    // A, where the press was, and only the drop goes to B, between A's Up and its EndDrag.
    EXPECT_THAT(Recorder::Names(),
                ElementsAre("A.Enter", "A.Down", "A.InitDrag", "A.Exit", "B.Enter", "A.BeginDrag",
                            "A.Drag", "A.Drag", "A.Up", "B.Drop", "A.EndDrag", "B.Exit"));
    const Note* drag = Recorder::Find("A.Drag");
    // Measured from the pointer's last position and not from the press: 700 - 305 = 395. The small
    // move before was therefore taken into account though it sent nothing.
    EXPECT_EQ(drag->data.delta, (Vec2{395, 0}));
    EXPECT_TRUE(drag->data.dragging);
    EXPECT_EQ(drag->data.pointerDrag.Get(), &a);
    EXPECT_EQ(drag->data.pressPosition, (Vec2{300, 500}));
    EXPECT_EQ(Recorder::Find("B.Drop")->data.pointerDrag.Get(), &a);
    EXPECT_EQ(Recorder::Find("A.Click"), nullptr) << "released over another object";
}

TEST_F(PointerRouterTest, DraggingAnotherObjectThanThePressedOneReleasesThePress) {
    SceneObject& list = Element("List", {540, 960}, {800, 800});
    list.AddComponent<Recorder>();
    // The item takes the press but has no drag handler, so the drag falls to its parent. Press and
    // drag then have different takers, which is the case under test.
    Element("Item", {400, 400}, {200, 200}, &list).AddComponent<Presser>();  // at the list's centre
    Down({540, 960});
    Move({540, 1000});
    // The item reaches from 860 to 1060 in y, so this release is still on it. The click is missing
    // because the drag ended the press, not because the pointer left.
    Up({540, 1000});
    EXPECT_THAT(Recorder::Names(),
                ElementsAre("List.Enter", "P.Down", "List.InitDrag", "List.BeginDrag", "P.Up",
                            "List.Drag", "List.Drop", "List.EndDrag", "List.Exit"))
        << "the item's press ends when its list starts dragging: no click";
}

TEST_F(PointerRouterTest, NotificationsGoToTheNearestAncestorThatTakesThemAndScrollToo) {
    SceneObject& panel = Element("Panel", {540, 960}, {800, 800});
    panel.AddComponent<Recorder>();
    Element("Icon", {400, 400}, {100, 100}, &panel);  // an image without handlers, centred
    // The tap lands on the icon, which handles nothing, so each notification climbs to the panel.
    Tap({540, 960});
    EXPECT_THAT(Recorder::Names(), ElementsAre("Panel.Enter", "Panel.Down", "Panel.InitDrag",
                                               "Panel.Up", "Panel.Click", "Panel.Exit"));
    Recorder::Notes().clear();
    // The move only puts the pointer over the panel. Without a press it sends no Enter, so the
    // scroll is the single note.
    engine::Input::Queue({engine::PointerEventKind::Move, {540, 960}});
    engine::Input::QueueScroll({0, 2});
    Idle();
    // Stops the test on a mismatch, since the next line reads the first note.
    ASSERT_THAT(Recorder::Names(), ElementsAre("Panel.Scroll"));
    EXPECT_EQ(Recorder::Notes()[0].data.scrollDelta, (Vec2{0, 2}));
}

TEST_F(PointerRouterTest, ABoxColliderUnderTheCameraTakesTheTap) {
    MainCamera();
    Box("Background", 50.f, {1000, 1000}).AddComponent<Recorder>();
    // A point far from the centre, so the ray runs at an angle; the hit must still lie on the
    // box's plane at z = 50.
    Tap({100, 1800});
    EXPECT_THAT(Recorder::Names(),
                ElementsAre("Background.Enter", "Background.Down", "Background.InitDrag",
                            "Background.Up", "Background.Click", "Background.Exit"));
    EXPECT_NEAR(Recorder::Notes()[0].data.pointerCurrentRaycast.point.z, 50.f, 1e-3f);
}

// A finger held still runs no hit test while nothing under it changes, the camera
// carrying its background along included; each change that can move what is under
// it is seen in the next frame.
TEST_F(PointerRouterTest, AHeldStillFingerReusesTheHitUntilWhatIsUnderItChanges) {
    engine::Camera& camera = MainCamera();
    // A child of the camera, so moving the camera does not change where the background lies in its
    // view.
    SceneObject& background = world.scene.CreateObject("Background", &camera.Owner());
    background.GetTransform().SetLocalPosition({0, 0, 50});
    background.AddComponent<engine::BoxCollider2D>().SetSize({1000, 1000});
    background.AddComponent<Recorder>();
    SceneObject& a = Element("A", {200, 200}, {100, 100});
    a.AddComponent<Recorder>();
    SceneObject& overlay = world.scene.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().SetSortingOrder(1);
    SceneObject& b = Element("B", {700, 700}, {100, 100}, &overlay);
    b.AddComponent<Recorder>();
    SceneObject& lone = Box("Lone", 20.f, {1000, 1000});
    lone.AddComponent<Recorder>();
    // Starts out of the way and is brought in front by a later change.
    lone.GetTransform().SetLocalPosition({3000, 0, 20});  // off the finger's ray
    engine::PointerRouter& router = world.scene.Extension<engine::PointerRouter>();
    const Vec2 finger{720, 720};
    Down(finger);
    ASSERT_THAT(Recorder::Names(), ElementsAre("B.Enter", "B.Down", "B.InitDrag"));

    // One change to the scene and the notification it should cause. A null entry means that a new
    // test must run but no Enter is expected.
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* entered;  // what the finger comes over, if anything
    };
    auto rect = [](SceneObject& o) { return o.GetComponent<engine::RectTransform>(); };
    // The changes are cumulative and their order matters: each starts from what the one before
    // left under the finger. The overlay's element has to move away, for example, before A can be
    // entered, and A must let the pointer through before the boxes count.
    const Change changes[] = {
        {"an element moved under the finger, under the overlay",
         [&] {
             rect(a)->SetAnchoredPosition({700, 700});
         },
         nullptr},
        {"the overlay's element moved away",
         [&] {
             rect(b)->SetAnchoredPosition({100, 1700});
         },
         "A.Enter"},
        {"the element shrunk about its middle, away from the finger",
         [&] {
             a.GetTransform().SetLocalScale({0.1f, 0.1f, 1.f});
         },
         "Background.Enter"},
        {"the element grown back", [&] { a.GetTransform().SetLocalScale(engine::Vec3::One()); },
         "A.Enter"},
        {"a notch at the side moved the edge-pinned element from under the finger",
         [&] { engine::Screen::SetSafeInsets({.left = 100}); }, "Background.Enter"},
        {"the notch gone", [&] { engine::Screen::SetSafeInsets({}); }, "A.Enter"},
        {"the element let the pointer through",
         [&] { a.GetComponent<engine::Image>()->SetRaycastTarget(false); }, "Background.Enter"},
        {"the background moved under the camera",
         [&] {
             // The finger stays over the same object, so no Enter follows, but the hit point moves
             // from z = 50 to 25 and the old result cannot be kept.
             background.GetTransform().SetLocalPosition({0, 0, 25});
         },
         nullptr},
        {"a box elsewhere put in front",
         [&] {
             // At z = 20 it lies before the background, now at 25.
             lone.GetTransform().SetLocalPosition({0, 0, 20});
         },
         "Lone.Enter"},
        {"the camera moved off that box",
         [&] {
             // The background moves along with the camera while the lone box stays behind, so the
             // finger is over the background again.
             camera.GetTransform().SetLocalPosition({3000, 0, 0});
         },
         "Background.Enter"},
        {"the background switched off",
         [&] { background.GetComponent<engine::BoxCollider2D>()->SetEnabled(false); }, nullptr},
    };
    for (const Change& c : changes) {
        Recorder::Notes().clear();
        // Lets the previous change settle before the count is read; the second wait then has to
        // leave that count as it is.
        Idle(3);
        const std::uint64_t tests = router.TestsRun();
        Idle(3);
        EXPECT_EQ(router.TestsRun(), tests) << "still, before: " << c.what;
        c.make();
        Idle();
        // Only asks for more tests than before, not for an exact number.
        EXPECT_GT(router.TestsRun(), tests) << c.what;
        if (c.entered != nullptr) {
            EXPECT_NE(Recorder::Find(c.entered), nullptr)
                << c.what << ": " << ::testing::PrintToString(Recorder::Names());
        }
    }
    // With every box below the camera, the camera carries them: no test, and the
    // hit's point goes along.
    lone.SetActive(false);
    background.GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    // These changes call for a test of their own, so Idle lets it run before the count is read
    // below.
    camera.GetTransform().SetLocalPosition({0, 0, 0});
    Idle();
    Recorder::Notes().clear();
    const std::uint64_t tests = router.TestsRun();
    for (int i = 1; i <= 5; ++i) {
        // Moves the camera in five steps and runs the world after each, so a test in any one of
        // them would raise the count.
        camera.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i)});
        Idle();
    }
    EXPECT_EQ(router.TestsRun(), tests);
    Up(finger);
    const Note* exit = Recorder::Find("Background.Exit");
    ASSERT_NE(exit, nullptr);
    // The camera ends at z = 5 with the background 25 ahead of it, so the point is at 30. A point
    // left where it was last tested would still say 25.
    EXPECT_NEAR(exit->data.pointerCurrentRaycast.point.z, 5.f + 25.f, 1e-3f);
}

TEST_F(PointerRouterTest, DisabledHandlersAndInactiveObjectsGetNothing) {
    SceneObject& a = Element("A", {500, 500}, {200, 200});
    auto& recorder = a.AddComponent<Recorder>();
    // First the handler is off on an active object, then the two are swapped, so each tap is kept
    // out by one switch alone.
    recorder.SetEnabled(false);
    Tap({500, 500});
    a.SetActive(false);
    recorder.SetEnabled(true);
    Tap({500, 500});
    EXPECT_TRUE(Recorder::Notes().empty());
}

}  // namespace
