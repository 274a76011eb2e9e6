// Drives the cycle of one level: has it built, shows the menu or plays at once,
// starts play, takes the result, reports starts and ends to the publisher's
// analytics, advances and saves the level counter, shows the result window after
// a delay and sets the next level up when the player leaves the result window.
// It keeps no phase variable: the phase follows from the operations that ran last.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"
#include "game/Common/SceneSingleton.h"
#include "game/Core/Levels/LevelsData.h"

class GameManager : public SceneSingleton<GameManager> {
    ENGINE_COMPONENT(GameManager)

    void Reflect(engine::FieldVisitor& v) override;

    // The menu hid itself after a tap: play.
    void MenuHided();
    void GoToResult(bool win, int place);
    // The result window's button: show the gameplay window and set the next level up.
    void GoToGamePlay();

    bool Won() const { return won_; }
    int Place() const { return place_; }

    static inline engine::Event<int> LevelStarted;
    static inline engine::Event<bool, int, int> LevelFinished;
    static inline engine::Event<bool> WinEvent;

protected:
    void OnStart() override { SetUp(); }

private:
    void SetUp();
    void Play();
    void NextLevel();
    engine::Routine DelayedResult();

    std::int32_t _apearsUntil = -1;
    bool _apearsOnlyFirstLvlAfterRestart = false;
    bool _firstGame = true;
    bool _showResultOverGamePlay = false;
    bool _restartOnLose = true;
    float _winDelay = 1.f;
    float _loseDelay = 2.f;
    TELO::Core::Levels::LevelsData* _levelsData = nullptr;
    bool won_ = false;
    int place_ = 0;
};
