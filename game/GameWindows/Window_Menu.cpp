/*
 * Opens the menu and, if tapping is enabled, starts a routine that waits for the pointer to go
 * down, hides the menu through WindowManager and then tells GameManager.
 */
#include "game/GameWindows/Window_Menu.h"

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "game/GameFlow/GameManager.h"
#include "game/WindowsManager/WindowManager.h"

void Window_Menu::Reflect(engine::FieldVisitor& v) {
    WindowBase::Reflect(v);
    v.Field("_hideByTap", _hideByTap);
}

void Window_Menu::Show() {
    WindowBase::Show();
    // With the flag off, nothing in this class hides the menu or calls MenuHided; other code has
    // to.
    if (_hideByTap)
        StartRoutine(WaitForTap());
    engine::Log::Info("[WindowSystem] Show");
}

void Window_Menu::Hide() {
    WindowBase::Hide();
    engine::Log::Info("[WindowSystem] Hide");
}

engine::Routine Window_Menu::WaitForTap() {
    co_await engine::WaitUntil{[] { return engine::Input::PointerWentDown(); }};
    if (auto* windows = TELO::WindowsManager::WindowManager::Instance()) {
        windows->Hide(TELO::WindowsManager::Windows::Menu);
    }
    // Told last, after the hide has been requested.
    if (GameManager* manager = GameManager::Instance())
        manager->MenuHided();
}
