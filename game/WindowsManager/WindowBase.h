// Base of every window: a full-screen canvas shown or hidden as a whole. When it
// starts it applies its authored state; afterwards only the window manager writes
// `state`, and Show/Hide never touch it. Each time the start hook or the manager
// has shown a window (its whole Show, a derived window's included), the window's
// authored `onShow` calls run, in list order: content starts its appear animations
// there, for example
//   "onShow": [{"target": "UI/Menu/Title", "type": "TweenAppendSequence",
//               "operation": "PlayAnimGroup", "argument": 0}]
#pragma once

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "game/WindowsManager/Windows.h"

namespace engine {
class Canvas;
}

namespace TELO::WindowsManager {

class WindowBase : public engine::Component {
    ENGINE_COMPONENT(WindowBase)

    void Reflect(engine::FieldVisitor& v) override;

    virtual void Show();
    virtual void Hide();
    virtual void SetUp(bool result);
    // Show() followed by the onShow calls: how the start hook and the manager show a window.
    void ShowWindow();

    WindowStates state = WindowStates::enabled;
    Windows window = Windows::Menu;
    // Calls made after each showing of the window (see above).
    engine::AuthoredEvent onShow;

protected:
    void OnStart() override;

    engine::Handle<engine::Canvas> windowCanvas;
};

}  // namespace TELO::WindowsManager
