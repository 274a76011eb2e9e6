/*
 * Shows or hides a window by switching its canvas, with the authored state choosing between the
 * two at start.
 */
#include "game/WindowsManager/WindowBase.h"

#include "engine/ui/Canvas.h"

namespace TELO::WindowsManager {

void WindowBase::Reflect(engine::FieldVisitor& v) {
    v.Field("windowCanvas", windowCanvas, engine::kRequired);
    v.Field("state", state);
    v.Field("window", window);
    v.Field("onShow", onShow);
}

void WindowBase::OnStart() {
    if (state == WindowStates::disabled) {
        Hide();
    } else if (state == WindowStates::enabled) {
        ShowWindow();
    }
}

void WindowBase::Show() {
    // Without a canvas nothing is switched, yet ShowWindow still makes the onShow calls.
    if (engine::Canvas* canvas = windowCanvas.Get())
        canvas->SetEnabled(true);
}

void WindowBase::Hide() {
    if (engine::Canvas* canvas = windowCanvas.Get())
        canvas->SetEnabled(false);
}

// Does nothing here; a derived window may override it.
void WindowBase::SetUp(bool) {}

void WindowBase::ShowWindow() {
    Show();
    onShow.Invoke();
}

}  // namespace TELO::WindowsManager
