// Whether a level is being played, for presentation that shows only during play
// (wall signs, the heat, the steering hint): over from GameManager::LevelFinished
// until the next LevelStarted, with the number of the level last started and a
// count of starts, so a holder sees a new start by the count changing. A component
// holds one and watches while it is enabled (Watch in OnEnable, Unwatch in
// OnDisable); it starts as not over, level -1, no start seen.
#pragma once

class LevelPlayWatch {
public:
    LevelPlayWatch() = default;
    ~LevelPlayWatch() { Unwatch(); }
    LevelPlayWatch(const LevelPlayWatch&) = delete;
    LevelPlayWatch& operator=(const LevelPlayWatch&) = delete;

    void Watch();
    void Unwatch();

    bool Over() const { return over_; }
    int Level() const { return level_; }
    unsigned Starts() const { return starts_; }

private:
    void OnLevelStarted(int level);
    void OnLevelFinished(bool win, int place, int level);

    bool watching_ = false;
    bool over_ = false;
    int level_ = -1;
    unsigned starts_ = 0;
};
