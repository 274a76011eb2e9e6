/*
 * Runs the level cycle. SetUp builds the level for the saved number and either asks for the menu
 * window, whose hiding leads back through MenuHided, or goes straight to Play. Play announces the
 * start and sets the player and the fire moving. GoToResult announces the end, starts the wait for
 * the result window and may raise the saved number, which the SetUp run by GoToGamePlay then reads
 * afresh. The other scene singletons are looked up at the moment of use.
 */
#include "game/GameFlow/GameManager.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/reflect/Ranges.h"
#include "game/GameFlow/LevelController.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "game/WindowsManager/WindowManager.h"
#include "publisher/PublisherSdk.h"

using TELO::PlayerStats::PlayerStatistics;
using TELO::WindowsManager::WindowManager;
using TELO::WindowsManager::Windows;

namespace {
// Start, complete and fail share one label per level, such as Level_3 for level 3.
void Report(publisher::ProgressionStatus status, int level) {
    publisher::PublisherSdk::Instance().TrackProgressionEvent(status,
                                                              "Level_" + std::to_string(level), 0);
}
}  // namespace

void GameManager::Reflect(engine::FieldVisitor& v) {
    v.Field("_apearsUntil", _apearsUntil,
            engine::Bounds{-1, TELO::PlayerStats::PlayerStatistics::kMaxLevel});  // -1: always
    v.Field("_apearsOnlyFirstLvlAfterRestart", _apearsOnlyFirstLvlAfterRestart);
    v.Field("_firstGame", _firstGame);
    v.Field("_showResultOverGamePlay", _showResultOverGamePlay);
    v.Field("_restartOnLose", _restartOnLose);
    v.Field("_winDelay", _winDelay, engine::ranges::kDelay);
    v.Field("_loseDelay", _loseDelay, engine::ranges::kDelay);
    v.Field("_levelsData", _levelsData, engine::kRequired);
}

void GameManager::SetUp() {
    const int n = PlayerStatistics::Level();
    TELO::Core::Levels::LevelsSetting* settings = _levelsData->GetLevel(n);
    if (LevelController* levels = LevelController::Instance()) {
        levels->SetUpLevel(settings);
    } else {
        engine::Log::Error("no LevelController in the scene to build level " + std::to_string(n),
                           this);
    }

    bool showMenu = false;
    // This mode ignores _apearsUntil. The first set-up uses the flag up, so later set-ups of this
    // component go straight to play.
    if (_apearsOnlyFirstLvlAfterRestart) {
        showMenu = _firstGame;
        _firstGame = false;
    } else if (_apearsUntil == -1) {
        showMenu = true;
    } else {
        // The limit is exclusive: with 3, levels 0, 1 and 2 show the menu and level 3 starts at
        // once.
        showMenu = PlayerStatistics::Level() < _apearsUntil;
    }
    if (!showMenu) {
        Play();
    } else if (WindowManager* windows = WindowManager::Instance()) {
        windows->Show(Windows::Menu, true);
    }
}

void GameManager::MenuHided() {
    Play();
}

void GameManager::Play() {
    const int n = PlayerStatistics::Level();
    // Raised before the player and the fire are told to move, so listeners can prepare first.
    LevelStarted.Raise(n);
    Report(publisher::ProgressionStatus::Start, n);
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout != nullptr && loadout->Player() != nullptr)
        loadout->Player()->StartMoving();
    FollowingFire* fire = nullptr;
    if (LevelController* levels = LevelController::Instance()) {
        fire = levels->Owner().GetComponentInChildren<FollowingFire>();
    }
    if (fire != nullptr && loadout != nullptr) {
        fire->StartMoving(loadout->fireSpeed());
    } else if (fire == nullptr) {
        engine::Log::Error("no active fire under the level controller: level " + std::to_string(n) +
                               " plays without one",
                           this);
    }
    engine::Log::Info("Lvl started " + std::to_string(n));
}

void GameManager::GoToResult(bool win, int place) {
    // Read before NextLevel can raise it, so the events and the report carry the level just
    // played.
    const int n = PlayerStatistics::Level();
    LevelFinished.Raise(win, place, n);
    won_ = win;
    WinEvent.Raise(win);
    place_ = place;
    Report(win ? publisher::ProgressionStatus::Complete : publisher::ProgressionStatus::Fail, n);
    if (!win) {
        PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
        if (loadout != nullptr && loadout->Player() != nullptr)
            loadout->Player()->Die();
    }
    StartRoutine(DelayedResult());
    // A win moves on; a loss does so only with _restartOnLose off. After losing level 4 with the
    // default setting, the next SetUp builds level 4 again.
    if (!_restartOnLose || win)
        NextLevel();
}

void GameManager::NextLevel() {
    PlayerStatistics::UpLevel();
    engine::Log::Info("Lvl up to " + std::to_string(PlayerStatistics::Level()));
}

engine::Routine GameManager::DelayedResult() {
    const float delay = won_ ? _winDelay : _loseDelay;
    co_await engine::WaitSeconds{delay};
    // Looked up after the wait, because the manager may have gone in the meantime.
    if (WindowManager* windows = WindowManager::Instance()) {
        windows->Show(Windows::Result, _showResultOverGamePlay);
    }
}

void GameManager::GoToGamePlay() {
    // Asked for before SetUp, which may itself ask for the menu window.
    if (WindowManager* windows = WindowManager::Instance())
        windows->Show(Windows::Gameplay, false);
    SetUp();
}
