// Keeps the list of windows, records which are shown and switches them by id,
// exclusively (the target shown, every other shown window hidden) or additively.
// Each call acts only on a change of a window's recorded state, so a window is
// never shown or hidden twice in a row through the manager.
#pragma once

#include <vector>

#include "game/Common/SceneSingleton.h"
#include "game/WindowsManager/WindowBase.h"

namespace TELO::WindowsManager {

class WindowManager : public SceneSingleton<WindowManager> {
    ENGINE_COMPONENT(WindowManager)

    void Reflect(engine::FieldVisitor& v) override { v.Field("_windows", _windows); }

    void Show(Windows window, bool additive);
    void Hide(Windows window);
    // Re-applies every window's recorded state.
    void SetUp();
    WindowBase* GetWindow(Windows window) const;
    void SetUp(Windows window, bool value);

private:
    std::vector<engine::Handle<WindowBase>> _windows;
};

}  // namespace TELO::WindowsManager
