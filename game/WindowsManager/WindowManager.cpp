/*
 * Each call walks the window handles in list order and passes over those that give null. The new
 * state is recorded before the window's own show or hide code runs, so code called from there
 * already reads it.
 */
#include "game/WindowsManager/WindowManager.h"

namespace TELO::WindowsManager {

void WindowManager::Show(Windows window, bool additive) {
    for (const auto& handle : _windows) {
        WindowBase* w = handle.Get();
        if (w == nullptr)
            continue;
        if (w->window == window) {
            // An already enabled target is left alone, so its onShow calls don't run again.
            if (w->state == WindowStates::disabled) {
                w->state = WindowStates::enabled;
                w->ShowWindow();
            }
        } else if (!additive && w->state == WindowStates::enabled) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

void WindowManager::Hide(Windows window) {
    for (const auto& handle : _windows) {
        WindowBase* w = handle.Get();
        if (w != nullptr && w->window == window && w->state == WindowStates::enabled) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

void WindowManager::SetUp() {
    for (const auto& handle : _windows) {
        WindowBase* w = handle.Get();
        if (w == nullptr)
            continue;
        if (w->state == WindowStates::enabled) {
            // Unlike Show, this needs no change of state: an enabled window's onShow calls run
            // again on each SetUp.
            w->ShowWindow();
        } else if (w->state == WindowStates::disabled) {
            w->Hide();
        }
    }
}

WindowBase* WindowManager::GetWindow(Windows window) const {
    for (const auto& handle : _windows) {
        if (handle && handle->window == window)
            return handle.Get();
    }
    // No live window has this id; with duplicates the first in the list wins.
    return nullptr;
}

void WindowManager::SetUp(Windows window, bool value) {
    for (const auto& handle : _windows) {
        if (handle && handle->window == window)
            handle->SetUp(value);
    }
}

}  // namespace TELO::WindowsManager
