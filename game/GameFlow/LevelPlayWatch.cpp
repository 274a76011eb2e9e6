/*
 * Follows the level start and finish events between Watch and Unwatch, keeping the last state seen
 * after it stops.
 */
#include "game/GameFlow/LevelPlayWatch.h"

#include "game/GameFlow/GameManager.h"

void LevelPlayWatch::Watch() {
    // Makes repeated calls harmless: a second subscription could count one start twice.
    if (watching_)
        return;
    watching_ = true;
    GameManager::LevelStarted.Subscribe<&LevelPlayWatch::OnLevelStarted>(this);
    GameManager::LevelFinished.Subscribe<&LevelPlayWatch::OnLevelFinished>(this);
}

void LevelPlayWatch::Unwatch() {
    if (!watching_)
        return;
    watching_ = false;
    GameManager::LevelStarted.Unsubscribe<&LevelPlayWatch::OnLevelStarted>(this);
    GameManager::LevelFinished.Unsubscribe<&LevelPlayWatch::OnLevelFinished>(this);
}

void LevelPlayWatch::OnLevelStarted(int level) {
    over_ = false;
    level_ = level;
    ++starts_;
}

void LevelPlayWatch::OnLevelFinished(bool, int, int) {
    over_ = true;
}
