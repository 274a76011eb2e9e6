/*
 * Connects two debug buttons to the game flow and writes the level number when the window opens.
 * Show subscribes the handlers and Hide removes the same ones, so the two calls need to come in
 * pairs. Each handler asks GameManager for a result and does nothing when there is no manager.
 */
#include "game/GameWindows/Window_Gameplay.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/PlayerStats/PlayerStatistics.h"

void Window_Gameplay::Reflect(engine::FieldVisitor& v) {
    WindowBase::Reflect(v);
    v.Field("debugWinLevel", debugWinLevel, engine::kRequired);
    v.Field("debugLoseLevel", debugLoseLevel, engine::kRequired);
    v.Field("_levelText", _levelText, engine::kRequired);
    v.Field("_tapText", _tapText, engine::kRequired);
}

void Window_Gameplay::Show() {
    WindowBase::Show();
    if (engine::Button* win = debugWinLevel.Get()) {
        win->OnClick().Subscribe<&Window_Gameplay::GoToResultWin>(this);
    }
    if (engine::Button* lose = debugLoseLevel.Get()) {
        lose->OnClick().Subscribe<&Window_Gameplay::GoToResultFail>(this);
    }
    if (engine::TextLabel* label = _levelText.Get()) {
        // The stored level counts from 0, so level 0 reads "LEVEL 1".
        label->SetText("LEVEL " + std::to_string(TELO::PlayerStats::PlayerStatistics::Level() + 1));
    }
}

void Window_Gameplay::Hide() {
    // The subscriptions hold a pointer to this window, so each is removed with the same method and
    // object it was added with.
    if (engine::Button* win = debugWinLevel.Get()) {
        win->OnClick().Unsubscribe<&Window_Gameplay::GoToResultWin>(this);
    }
    if (engine::Button* lose = debugLoseLevel.Get()) {
        lose->OnClick().Unsubscribe<&Window_Gameplay::GoToResultFail>(this);
    }
    WindowBase::Hide();
}

void Window_Gameplay::ShowTap(bool value) {
    // Neither Show nor Hide in this class touches the tap object, so its state is up to the
    // caller.
    if (engine::SceneObject* tap = _tapText.Get())
        tap->SetActive(value);
}

void Window_Gameplay::GoToResultWin() {
    if (GameManager* manager = GameManager::Instance())
        manager->GoToResult(true, 1);
}

void Window_Gameplay::GoToResultFail() {
    if (GameManager* manager = GameManager::Instance())
        manager->GoToResult(false, 1);
}
