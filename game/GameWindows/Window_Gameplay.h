// The heads-up display during play: the level label, the tap hint of the foam
// sequence and two debug buttons that end the level at once. The buttons' handlers
// live exactly as long as the window is shown.
#pragma once

#include "game/WindowsManager/WindowBase.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class Window_Gameplay : public TELO::WindowsManager::WindowBase {
    ENGINE_COMPONENT(Window_Gameplay)

    void Reflect(engine::FieldVisitor& v) override;

    void Show() override;
    void Hide() override;
    void ShowTap(bool value);
    void GoToResultWin();
    void GoToResultFail();

private:
    engine::Handle<engine::Button> debugWinLevel;
    engine::Handle<engine::Button> debugLoseLevel;
    engine::Handle<engine::TextLabel> _levelText;
    engine::Handle<engine::SceneObject> _tapText;
};
