// The menu shown before play: any tap hides it and starts play.
#pragma once

#include "engine/routine/Routine.h"
#include "game/WindowsManager/WindowBase.h"

class Window_Menu : public TELO::WindowsManager::WindowBase {
    ENGINE_COMPONENT(Window_Menu)

    void Reflect(engine::FieldVisitor& v) override;

    void Show() override;
    void Hide() override;

private:
    engine::Routine WaitForTap();

    bool _hideByTap = true;
};
