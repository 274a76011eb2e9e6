// A scene with a portrait canvas and helpers that drive the pointer through the
// frame loop, for the interface tests.
#pragma once

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ContentFixture.h"

namespace ui_test {

class UiTestScene {
public:
    UiTestScene() {
        engine::Screen::SetSize(1080, 1920);
        canvasObject = &world.scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    // An element of the given size centred at `centre`, measured from the lower-left
    // corner of its parent's rectangle (reference units are pixels on this screen),
    // with an image unless asked otherwise.
    engine::SceneObject& Element(const char* name, engine::Vec2 centre, engine::Vec2 size,
                                 engine::SceneObject* parent = nullptr, bool image = true) {
        engine::SceneObject& o = world.scene.CreateObject(name, parent ? parent : canvasObject);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        if (image)
            o.AddComponent<engine::Image>();
        return o;
    }

    void Down(engine::Vec2 p) { Send(engine::PointerEventKind::Down, p); }
    void Move(engine::Vec2 p) { Send(engine::PointerEventKind::Move, p); }
    void Up(engine::Vec2 p) { Send(engine::PointerEventKind::Up, p); }
    void Tap(engine::Vec2 p) {
        Down(p);
        Up(p);
    }
    // A frame with nothing queued.
    void Idle(int frames = 1) { world.Frames(frames); }

    testing_support::World world;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

private:
    void Send(engine::PointerEventKind kind, engine::Vec2 p) {
        engine::Input::Queue({kind, p});
        world.Frames(1);
    }
};

}  // namespace ui_test
