#include "game/GameWindows/Window_Gameplay.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/PlayerStats/PlayerStatistics.h"

void Window_Gameplay::Reflect(engine::FieldVisitor& v) {
    WindowBase::Reflect(v);
    v.Field("debugWinLevel", debugWinLevel);
    v.Field("debugLoseLevel", debugLoseLevel);
    v.Field("_levelText", _levelText);
    v.Field("_tapText", _tapText);
}

void Window_Gameplay::Validate(engine::ValidationReport& report) const {
    WindowBase::Validate(report);
    report.Require("debugWinLevel", debugWinLevel);
    report.Require("debugLoseLevel", debugLoseLevel);
    report.Require("_levelText", _levelText);
    report.Require("_tapText", _tapText);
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
        label->SetText("LEVEL " + std::to_string(TELO::PlayerStats::PlayerStatistics::Level() + 1));
    }
}

void Window_Gameplay::Hide() {
    if (engine::Button* win = debugWinLevel.Get()) {
        win->OnClick().Unsubscribe<&Window_Gameplay::GoToResultWin>(this);
    }
    if (engine::Button* lose = debugLoseLevel.Get()) {
        lose->OnClick().Unsubscribe<&Window_Gameplay::GoToResultFail>(this);
    }
    WindowBase::Hide();
}

void Window_Gameplay::ShowTap(bool value) {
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
