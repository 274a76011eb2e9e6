// Base of every window: a full-screen canvas shown or hidden as a whole. When it
// starts it applies its authored state; afterwards only the window manager writes
// `state`, and Show/Hide never touch it.
#pragma once

#include "engine/scene/Component.h"
#include "game/WindowsManager/Windows.h"

namespace engine {
class Canvas;
}

namespace TELO::WindowsManager {

class WindowBase : public engine::Component {
    ENGINE_COMPONENT(WindowBase)

    void Reflect(engine::FieldVisitor& v) override;
    void Validate(engine::ValidationReport& report) const override;

    virtual void Show();
    virtual void Hide();
    virtual void SetUp(bool result);

    WindowStates state = WindowStates::enabled;
    Windows window = Windows::Menu;

protected:
    void OnStart() override;

    engine::Handle<engine::Canvas> windowCanvas;
};

}  // namespace TELO::WindowsManager
